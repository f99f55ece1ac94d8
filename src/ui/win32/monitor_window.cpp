#include "platform/win32/wide.h"
#include "ui/rules/monitor_grid.h"
#include "ui/rules/views.h"
#include "ui/win32/form.h"

namespace reentrust {
namespace {

// The list reads the grid as it is painted, so that a burst of messages costs one repaint. Row 0 is its header.
class TfrmReentrustMonitor final : public MonitorWindow {
 public:
  TfrmReentrustMonitor() {
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    for (int column = 0; column < MonitorGrid::kColumns; ++column) {
      std::wstring heading = platform::GbkToWide(Cell(column, 0));
      LVCOLUMNW header{
          .mask = LVCF_WIDTH | LVCF_TEXT, .cx = MonitorGrid::kColumnWidths[column], .pszText = heading.data()};
      SendMessageW(list_, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&header));
    }
    SendMessageW(list_, LVM_SETITEMCOUNT, MonitorGrid::kRows - 1, 0);
    platform::HandleMessages(form_.handle(), [this](const platform::Message& message) { return OnMessage(message); });
    SetCaption(MonitorGrid::kFirstCaption);
    Place(form_.handle(), MonitorGrid::kWindow);
  }

  WindowHandle Handle() const override { return grid_.Handle(); }
  void SetCaption(std::string_view caption) override { SetWindowCaption(form_.handle(), caption); }
  void Show() override { ShowWindow(form_.handle(), SW_SHOW); }
  bool IsVisible() const override { return IsWindowVisible(form_.handle()); }
  std::string Cell(int column, int row) const override { return grid_.Cell(column, row); }

 private:
  std::optional<LRESULT> OnMessage(const platform::Message& message) {
    switch (message.id) {
      case WM_SIZE:
        Place(list_, {0, 0, LOWORD(message.lparam), HIWORD(message.lparam)});
        return 0;
      case WM_NOTIFY:
        if (reinterpret_cast<NMHDR*>(message.lparam)->code != LVN_GETDISPINFOW) return std::nullopt;
        FillCell(reinterpret_cast<NMLVDISPINFOW*>(message.lparam)->item);
        return 0;
      case WM_CLOSE:  // the window is the host's to destroy
        ShowWindow(form_.handle(), SW_HIDE);
        return 0;
      default:
        return std::nullopt;
    }
  }

  void FillCell(LVITEMW& item) const {
    if (!(item.mask & LVIF_TEXT)) return;
    lstrcpynW(item.pszText, platform::GbkToWide(Cell(item.iSubItem, item.iItem + 1)).c_str(), item.cchTextMax);
  }

  MonitorGrid grid_{[this] { InvalidateRect(list_, nullptr, FALSE); }};
  Form form_{{.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN}, "MS Shell Dlg", MonitorGrid::kFontHeight};
  const HWND list_ = form_.Add({WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDATA | LVS_NOSORTHEADER}, {});
};

}  // namespace

std::unique_ptr<MonitorWindow> MakeMonitorWindow() { return std::make_unique<TfrmReentrustMonitor>(); }

}  // namespace reentrust
