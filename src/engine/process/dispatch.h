// Pack, claim, call. Each of these takes the rows that it deals with out of the caller's hands. If it throws, those
// that the caller still holds have not been sent. Once the task is stopping nothing more is claimed or sent, even after
// a claim that was begun before.
#pragma once

#include "engine/process/worker.h"

namespace reentrust {

void DealSingleSvc(Worker& worker, Row& row);

// Sends alone each row that has a single-order service, and leaves the others.
void DealSingleSvc(Worker& worker, Rows& rows);

void DealBasketSvc(Worker& worker, Rows& rows, DealKind kind);

void DealCombination(Worker& worker, Row& row);

}  // namespace reentrust
