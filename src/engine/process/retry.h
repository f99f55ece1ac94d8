// What becomes of a row whose order is known not to be placed: it is tried again, given up, or left to the table.
#pragma once

#include "engine/process/worker.h"

namespace reentrust {

// Chooses the list that a retry waits on, and the monitor's line for a failure.
enum class SvcKind { kBasket = 1, kArbitrage = 3, kSingle = 4 };

// A retry waits a second for each failed attempt.
inline std::int64_t BackOffMs(const TEntrustData& row) { return std::int64_t{row.l_deal_count} * 1000; }

// The one decision between retry and give-up, after a failed attempt. The caller has set l_error_code and the user's
// reason. Giving up writes '4' and tells the user, so it needs the claim: a row that cannot be claimed is released.
void ReDealEntrustData(Worker& worker, Row row, std::string_view error_text, SvcKind kind);
void ReDealEntrustData(Worker& worker, Rows rows, std::string_view error_text, SvcKind kind);

// Gives up a row that will never be sent, with a word to the host. One that cannot be claimed is released in silence.
void Reject(Worker& worker, Row row, const Rejection& rejection, SvcKind kind);

// Forgets a row that this task has not claimed. If the table still has it waiting, a later query reads it again.
void Release(Worker& worker, Row row);

// For a claimed row whose confirmation raised an error: nothing was sent, so it is no attempt, and the row goes back to
// the work list as it was. The stop gives it up.
void RetryConfirmation(Worker& worker, Row row, SvcKind kind);

// For a row that an error overtook before its call: a claimed one has failed an attempt, any other is released.
void Recover(Worker& worker, Row row, std::string_view error_text, SvcKind kind);

// For a row that the stop overtook: a claimed one is given up, any other is left waiting for the next start.
void Abandon(Worker& worker, Row row);

void SetListErrorMsg(const Rows& rows, std::string_view text);

}  // namespace reentrust
