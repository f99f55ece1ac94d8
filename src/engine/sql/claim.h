// The claim, '6' to '7' in the table, is what keeps an order from being placed twice: of all threads and hosts only one
// statement can change a row. A row is `claimed` only when this thread's statement did, and is durable.
#pragma once

#include <optional>
#include <string>

#include "engine/sql/db_session.h"

namespace reentrust {

// These claim what is not claimed yet, and return the error text, already logged, when a statement failed. Afterwards
// `claimed` tells of each row whether it is ours. Without an error, one that is not ours is no longer waiting in the
// table: it was withdrawn, another task took it, or our own claim was committed and its answer lost; or the task is
// stopping. Then no claim is begun, and one that comes back gives its rows back to '6', or puts them on record.
//
// A claimed row that comes from a work list may have been changed in the table while it waited there: set back to '6',
// given an outcome, or deleted, by an operator or by another task. Such a row is confirmed first, by a statement that
// changes only a row that is still '7'. One that it finds no longer claimed is put on record, and is not ours from then
// on. One whose confirmation failed stays `requeued`, and is not to be sent or written for.
[[nodiscard]] std::optional<std::string> UpdateReentrustStatus(DbSession& db, TEntrustData& row);
[[nodiscard]] std::optional<std::string> UpdateReentrustStatus(DbSession& db, const Rows& rows);

// Whether the row is ours to send, and to write an outcome for.
inline bool IsOurs(const TEntrustData& row) { return row.claimed && !row.requeued; }

}  // namespace reentrust
