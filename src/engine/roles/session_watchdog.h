// Thread 1's watch over the task's database sessions, for a server that stops answering in the middle of a statement.
#pragma once

#include <chrono>

#include "engine/state/task_state.h"

namespace reentrust {

// How long after its arrival a stop waits for the sessions before it puts what they hold on record.
inline constexpr std::chrono::seconds kStopPatience(40);

// Reports each call into the driver that has waited past its limit, once; to the error log alone while the host's
// window thread may be kept in a call of the settings.
void ReportOverdueStatements(TaskState& task);

// For the stop: waits until every session has ended, but not past `patience` from the stop's arrival: thread 1 may
// have been renewing the subscription, or waiting for the host to take a text. Then the error log gets all that is
// still in hand: the rows that the remaining sessions hold, and the claimed rows that wait for a retry. The threads
// that the driver keeps are left to it; should the server answer after all, they finish their work.
void AwaitSessions(TaskState& task, std::chrono::milliseconds patience = kStopPatience);

}  // namespace reentrust
