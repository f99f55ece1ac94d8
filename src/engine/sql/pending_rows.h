#pragma once

#include "engine/sql/db_session.h"

namespace reentrust {

enum class QueryMode { kOrders, kCombinations };

// Reads the oldest waiting rows and queues those that the task has not seen: orders on the work list, all in one hold
// of its lock, and combinations on their queue. Holds the caller back for a second when processing has fallen behind.
//
// `still_have_data` tells whether the read reached its limit. When an error is thrown, the rows before it stay queued.
// A row whose fields cannot be converted stays in the serial set, so that it does not stop the next read as well.
void QueryReentrustData(DbSession& db, int thread_index, QueryMode mode, bool& still_have_data);

}  // namespace reentrust
