// The messaging library's factory functions. Any thread may call these. Each throws for as long as the library or its
// export is missing, and gives null when the library makes no object.
#pragma once

#include <string>
#include <string_view>

#include "middleware/messaging/reference.h"

namespace reentrust::sdk {

SdkRef<IConfigInterface> NewConfig();
SdkRef<IConnectionInterface> NewConnection(IConfigInterface& config);
SdkRef<IESBMessage> NewESBMessage();
SdkRef<ISubscribeParameter> NewSubscribeParam();

// `packed` must outlive the reader.
SdkRef<IZ4UnPacker> NewUnPacker(std::string_view packed);

// A copy of a text that the library returned; null reads as empty.
inline std::string Text(const char* text) { return text ? text : ""; }

// Bytes that the library points to; none for null or a negative length.
inline std::string_view Bytes(const void* data, std::int32_t length) {
  return data && length > 0 ? std::string_view(static_cast<const char*>(data), length) : std::string_view();
}

}  // namespace reentrust::sdk
