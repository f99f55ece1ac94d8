// What each system's side of the conversion gives the part that they share.
#pragma once

#include <string>
#include <system_error>

namespace reentrust::platform {

// The category of the system's own error codes, and the message of one of them in GBK.
const std::error_category& NativeErrorCategory();
std::string NativeErrorMessage(int value);

}  // namespace reentrust::platform
