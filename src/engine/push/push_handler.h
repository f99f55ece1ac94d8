// What the message centre tells the task. These run on the messaging library's threads.
#pragma once

#include "engine/state/task_state.h"

namespace reentrust {

// Wakes the query threads of the cancelled order's kind. A push carries no order into the engine, only the news that
// the table is worth reading. One that lacks a column is logged and dropped; one that is no SOH packet throws.
void OnSubscribeDataReceived(TaskState& task, std::string_view data);

void OnSubscribeError(const TaskState& task, std::int32_t code, std::string_view message);

}  // namespace reentrust
