#pragma once

#include "output.h"

namespace reentrust::sim {

// Where standard output is a file whose writes the system can put on the disk, what puts there all that has been
// written to it: it blocks for as long as the disk does, and allocates nothing. For a pipe, a terminal or a device, as
// for a file whose sync fails at the start, none: what it has taken is as far as the host can see.
Output::Sync StandardOutputSync();

}  // namespace reentrust::sim
