// The processing threads. Each has a database connection and a Tuxedo session of its own, and runs pass after pass
// until the task stops; then it leaves no claimed row behind. It throws when its session cannot be connected.
#pragma once

#include "engine/state/task_state.h"
#include "middleware/tuxedo.h"

namespace reentrust {

void DealReentrustData(TaskState& task, int index, const TuxedoClient& client);
void DealCmmtftrReentrustData(TaskState& task, int index, const TuxedoClient& client);

}  // namespace reentrust
