// What all connections of the process share. Any thread may call these.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "reentrust/messaging_sdk.h"
#include "sim/message_centre/link.h"

namespace reentrust::sim {

// By section and key.
using Settings = std::map<std::pair<std::string, std::string>, std::string>;

// Between these two, what is published and dropped reaches the link.
void Attach(Link& link);
void Detach(Link& link);

// Whether this subscription of `topic` is one of those to be refused.
bool TakeRefusal(const std::string& topic);

void RememberSettings(const Settings& settings);

// Holds a callback object until the process ends, if the environment asks for that.
void KeepIfAsked(std::shared_ptr<IReferenceCounted> callback);

}  // namespace reentrust::sim
