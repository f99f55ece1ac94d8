#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/model/monitor_message.h"
#include "platform/window.h"
#include "ui/rules/geometry.h"

namespace reentrust {

// What the monitor window shows: it takes the monitor messages and keeps the totals. Row 0 and column 0 are headings.
// It belongs to the user-interface thread.
class MonitorGrid {
 public:
  static constexpr std::string_view kFirstCaption = "frmReentrustMonitor";
  static constexpr Rect kWindow = {411, 207, 493, 275};
  static constexpr int kFontHeight = 11;
  static constexpr std::array kColumnWidths = {86, 99, 84, 100, 106};
  static constexpr int kColumns = kColumnWidths.size();
  static constexpr int kRows = 3;

  // `changed` runs for every message that counts, so it should only ask for a repaint.
  explicit MonitorGrid(std::function<void()> changed);

  // Delivers the thread's waiting messages, since those posted here own memory.
  ~MonitorGrid();

  WindowHandle Handle() const { return window_.handle(); }

  // Empty outside the grid.
  std::string Cell(int column, int row) const;

 private:
  void WMMonitorMessage(const TMonitroMessage& message);

  std::array<std::array<std::uint32_t, kColumns - 1>, kRows - 1> totals_{};  // unsigned, so that they wrap
  std::function<void()> changed_;
  platform::Window window_;
};

}  // namespace reentrust
