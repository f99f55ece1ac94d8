// The query threads. Each reads when a push has woken it, when its idle delay has passed, or when its last read reached
// the limit. It outlives any error, and returns when the task stops.
#pragma once

#include "engine/state/task_state.h"

namespace reentrust {

void QueryEntrustData(TaskState& task, int index);
void QueryCmmtftrEntrustData(TaskState& task, int index);

}  // namespace reentrust
