#include "ui/rules/monitor_grid.h"

#include <memory>
#include <optional>

#include "support/text.h"

namespace reentrust {
namespace {

constexpr const char* kColumnHeadings[] = {"调用服务列表", "收到消息条数", "数据查询条数", "处理成功条数",
                                           "处理失败条数"};
constexpr const char* kFamilyHeadings[] = {"篮子委托服务", "套利委托服务"};

// Single orders count with the baskets.
std::optional<std::size_t> FamilyOf(const TMonitroMessage& message) {
  if (message.iSvcId == kBasketSvcId || message.sSvcName == "svc_mlt_entr") return 0;
  if (message.iSvcId == kSingleSvcId || message.sSvcName == "svc_single_entr") return 0;
  if (message.iSvcId == kArbitrageSvcId || message.sSvcName == "svc_cmmtftr_ent") return 1;
  return std::nullopt;
}

}  // namespace

MonitorGrid::MonitorGrid(std::function<void()> changed)
    : changed_(std::move(changed)), window_([this](const platform::Message& message) {
        if (message.id != WM_MONITOR_MESSAGE) return 0;
        const std::unique_ptr<TMonitroMessage> counts(reinterpret_cast<TMonitroMessage*>(message.wparam));
        if (counts) WMMonitorMessage(*counts);
        return 0;
      }) {}

MonitorGrid::~MonitorGrid() {
  changed_ = [] {};
  platform::DispatchMessages();
}

std::string MonitorGrid::Cell(int column, int row) const {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return {};
  if (row == 0) return kColumnHeadings[column];
  if (column == 0) return kFamilyHeadings[row - 1];
  return StrCat(static_cast<std::int32_t>(totals_[row - 1][column - 1]));
}

void MonitorGrid::WMMonitorMessage(const TMonitroMessage& message) {
  const std::optional<std::size_t> family = FamilyOf(message);
  if (!family) return;
  auto& [received, queried, succeeded, failed] = totals_[*family];
  received += message.iReceiveCount;
  queried += message.iQueryCount;
  succeeded += message.iSuccessCount;
  failed += message.iFailCount;
  changed_();
}

}  // namespace reentrust
