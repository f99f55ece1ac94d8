#pragma once

namespace reentrust::platform {

// A descriptor that is readable while messages wait for the calling thread. A toolkit's event loop watches it and calls
// DispatchMessages. It stays open until the thread ends.
int MessageQueueDescriptor();

}  // namespace reentrust::platform
