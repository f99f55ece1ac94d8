// The two windows that the module places. Each toolkit's layer defines the two functions below; everything here
// belongs to the user-interface thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/settings_dialog.h"

namespace reentrust {

class MonitorWindow {
 public:
  virtual ~MonitorWindow() = default;

  // Takes WM_MONITOR_MESSAGE from the moment the window is created.
  virtual WindowHandle Handle() const = 0;

  virtual void SetCaption(std::string_view caption) = 0;
  virtual void Show() = 0;
  virtual bool IsVisible() const = 0;

  // What the grid shows, counted from 0 with the headings; empty outside the grid.
  virtual std::string Cell(int column, int row) const = 0;
};

// Both windows start hidden. Creating the dialog loads the settings, and throws when that fails.
std::unique_ptr<MonitorWindow> MakeMonitorWindow();
std::unique_ptr<SettingsDialog> MakeSettingsDialog();

}  // namespace reentrust
