// How a host or a test drives the stand-in message centre. It lives inside the stand-in messaging library, whose
// exports these are. All texts are GBK. Any thread may call them.
#pragma once

#include "reentrust/abi.h"

namespace reentrust::sim {

inline constexpr char kMessageCentreLibrary[] = "R8SDK.dll";

// The one address at which a connection opens. It is only a name: no socket is involved.
inline constexpr char kMessageCentreAddress[] = "127.0.0.1:9400";

// Publishes one row of text fields, and returns the number of subscriptions that it will reach. A filter holds a
// message back only by a field that the message has. Each connection delivers in order, on a thread of its own.
using McPublishFunction = int32_t(const char* topic, const char* const* names, const char* const* values,
                                  int32_t count);

// The same for any bytes as the body and as the keywords. A result set is packed as a binary business packet.
using McPublishPackedFunction = int32_t(const char* topic, const char* body, int32_t body_length, const char* keywords,
                                        int32_t keywords_length);

// Cuts every open connection, which loses its subscriptions.
using McDropFunction = void();

// Refuses the next `count` subscriptions of a topic.
using McRefuseFunction = void(const char* topic, int32_t count);

// The same from outside the process: TOPIC=COUNT, or several with commas between them. It is read once, on first use.
inline constexpr char kRefusalsVariable[] = "REENTRUST_MC_REFUSE";

// While this variable is not empty, the library keeps a reference to each callback object until the process ends.
inline constexpr char kKeepCallbacksVariable[] = "REENTRUST_MC_KEEP_CALLBACKS";

// A setting of the connection that was made last; empty when it had none of that name.
using McSettingFunction = void(const char* section, const char* key, TextOut* value);

}  // namespace reentrust::sim
