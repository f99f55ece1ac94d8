#pragma once

#include <cstdint>
#include <string>

namespace reentrust {

// Posted to the monitor window. wParam is a TMonitroMessage made with new, which the window then owns.
inline constexpr std::uint32_t WM_MONITOR_MESSAGE = 12135;

// Values of iSvcId.
inline constexpr std::int32_t kBasketSvcId = 1;
inline constexpr std::int32_t kArbitrageSvcId = 2;
inline constexpr std::int32_t kSingleSvcId = 3;

// Counts to add to the monitor's totals.
struct TMonitroMessage {
  std::int32_t iSvcId = 0;
  std::string sSvcName;
  std::int32_t iReceiveCount = 0;
  std::int32_t iQueryCount = 0;
  std::int32_t iFailCount = 0;
  std::int32_t iSuccessCount = 0;
};

}  // namespace reentrust
