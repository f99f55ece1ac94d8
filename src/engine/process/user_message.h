#pragma once

#include "engine/model/entrust_data.h"
#include "reentrust/module.h"

namespace reentrust {

inline constexpr std::int32_t kReentrustFailedMsgType = 326;

enum class FailureMode { kNotCancelled = 0, kCancelledNotReplaced = 1 };

// Tells whoever asked for the replacement why it failed: the adviser, or else the operator. Returns when the host has
// taken the message.
void SendReEntrustMsg(const TTaskHostRecord& host, std::int32_t type, std::int32_t subtype, const TEntrustData& row,
                      FailureMode mode);

}  // namespace reentrust
