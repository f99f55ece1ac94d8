// One pass of a processing thread over the rows that are due. An error inside a pass is reported and loses no row.
#pragma once

#include "engine/process/retry.h"

namespace reentrust {

// Takes the due rows from the head of the work list, sorts them by kind and sends them. A head that is not due holds
// back the rows behind it.
void RunOrderPass(Worker& worker);

// Sends combinations one by one, until none in the queue is due or the task stops.
void RunArbitragePass(Worker& worker);

// Tells the host, and reconnects when the error says so. Returns the text, or nothing when memory could not hold it.
// Never throws, so that the pass's rows are recovered whatever the error was.
std::string ReportPassError(Worker& worker, std::string_view routine, const std::exception& error) noexcept;

// How long ago the row was queued again, with a line about it in the detail log.
std::int64_t WaitedMs(TaskLog& log, std::string_view tag, const TEntrustData& row);

}  // namespace reentrust
