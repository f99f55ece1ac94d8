// The DLL's windows, worked as an operator does, from a thread of the test while its main thread is the host's.
#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/library.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"
#include "sim/message_centre/control.h"
#include "support/host_files.h"
#include "support/text.h"
#include "tests/common/fake_host.h"
#include "tests/harness/database_test.h"

namespace reentrust::test {
namespace {

// The size passed includes the terminator, so at most 255 characters come back.
std::string TextOf(HWND window) {
  wchar_t text[256] = {};
  SendMessageW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
  return platform::WideToGbk(text);
}

// Finds the child of that class at a position counted from 0: each search starts behind the
// previous hit.
HWND Child(HWND parent, const wchar_t* kind, int index) {
  HWND child = nullptr;
  for (int i = 0; i <= index; ++i) child = FindWindowExW(parent, child, kind, nullptr);
  return child;
}

class Dll : public DatabaseTest {
 protected:
  // Fills in the host's record before InitTollvane receives it. The dialog exists, still hidden,
  // as soon as that call returns, and is found by its title.
  void Prepare() override {
    host_.emplace(database().connection_string());
    THostApplication& application = *host_->record.HostApplication;
    application.Host = &owned_;
    // A plain function pointer cannot capture, so the list arrives through the Host pointer. Each
    // object the module hands over becomes a call that destroys it.
    application.Own = [](void* owned, void* object, void (*destroy)(void*)) {
      static_cast<decltype(owned_)*>(owned)->push_back([=] { destroy(object); });
    };
    application.HandleException = [](void*, const char* message) { ADD_FAILURE() << message; };
    module_ = platform::Library::Load("reentrust.dll");
    ASSERT_TRUE(module_);
    ASSERT_EQ(module_->Find<InitTollvaneFunction>("InitTollvane")(&host_->record), 1);
    dialog_ = FindWindowW(nullptr, L"配置界面");
  }

  // Nothing of the module may be left for the system to call.
  void TearDown() override {
    if (!module_) return;
    const HMODULE instance = GetModuleHandleW(L"reentrust.dll");
    // Read while the dialog still exists; the loop below destroys it.
    const auto dialog_class = MAKEINTRESOURCEW(GetClassWord(dialog_, GCW_ATOM));
    // Destroys the objects in the reverse of the order in which they were handed over.
    for (; !owned_.empty(); owned_.pop_back()) owned_.back()();
    WNDCLASSW registered;
    // The class must be unregistered before the unload, since its window procedure lies in the
    // module's code.
    EXPECT_FALSE(GetClassInfoW(instance, dialog_class, &registered));
    std::move(*module_).Unload();
    EXPECT_EQ(GetModuleHandleW(L"reentrust.dll") != nullptr, stays_loaded_);
    EXPECT_EQ(FindWindowW(nullptr, L"撤补监控窗口"), nullptr);
  }

  // Returns when the dialog has closed, which is for `operate` to bring about.
  void Operate(const std::function<void()>& operate, HWND parent = nullptr) {
    // The steps need a thread of their own because the Send below blocks for as long as the dialog
    // is open. They begin once row 0 has the focus and row 7 has text, so nothing is typed into a
    // form still being filled.
    const std::jthread thread([&] {
      EXPECT_TRUE(WaitUntil([&] { return Focus() == Edit(0) && TextOf(Edit(7)) != ""; }));
      operate();
    });
    const platform::Message open{WM_TASK_CONFIG, TASK_CONFIG_NOW, reinterpret_cast<std::intptr_t>(parent)};
    EXPECT_EQ(platform::Send(host_->record.TaskWnd, open), 1);
    EXPECT_FALSE(IsWindowVisible(dialog_));
  }

  static HWND MakeHostWindow() {
    return CreateWindowExW(0, WC_STATICW, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                           nullptr, nullptr);
  }

  HWND Edit(int row) const { return Child(dialog_, WC_EDITW, row); }

  // GetFocus would report on the calling thread alone, and the steps run on another one than the
  // windows do. The structure's size has to be set before the call.
  HWND Focus() const {
    GUITHREADINFO info{sizeof info};
    GetGUIThreadInfo(ui_thread_, &info);
    return info.hwndFocus;
  }

  void Type(std::wstring_view text) const {
    // Sent straight to the focused control, so each character has been handled before the next.
    for (const wchar_t character : text) SendMessageW(Focus(), WM_CHAR, character, 0);
  }

  // Through the dialog's loop, and until the focus is where the key should take it.
  void Press(WPARAM key, HWND then_focused) const {
    PostMessageW(Focus(), WM_KEYDOWN, key, 0);
    EXPECT_TRUE(WaitUntil([&] { return Focus() == then_focused; }));
  }

  void Click(const wchar_t* caption) const {
    // Posted, not sent: a save may open a message box, and a sent click would block this thread
    // until someone closed it.
    PostMessageW(FindWindowExW(dialog_, nullptr, WC_BUTTONW, caption), BM_CLICK, 0, 0);
  }

  HWND AwaitBox() const {
    // A box is up when the focus has left the dialog for a control whose parent is visible; that
    // parent is the box.
    EXPECT_TRUE(WaitUntil([&] { return !IsChild(dialog_, Focus()) && IsWindowVisible(GetParent(Focus())); }));
    return GetParent(Focus());
  }

  // Closes the next message box, and returns its text once the focus is on the row.
  std::string DismissBox(int then_row) const {
    const HWND box = AwaitBox();
    // Read before the close, since the text goes with the box.
    const std::string text = TextOf(GetDlgItem(box, 0xFFFF));
    PostMessageW(box, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return Focus() == Edit(then_row); }));
    return text;
  }

  // Asks the database itself, not the module, so it shows what was really saved.
  std::string Stored(std::string_view key) {
    return database().Text("select vc_value from tsysconfigure where vc_value_name = " + db::Quote(key));
  }

  // The thread that builds the fixture also opens the dialog, so this is where the windows and
  // their focus live.
  const DWORD ui_thread_ = GetCurrentThreadId();
  const ScopedFile settings_file_{ServerInfoPath(), ""};
  std::optional<FakeHost> host_;
  std::optional<platform::Library> module_;
  std::vector<std::function<void()>> owned_;
  HWND dialog_ = nullptr;
  bool stays_loaded_ = false;
};
RUN_ON_POSTGRES(Dll);

TEST_P(Dll, TheDialogRefusesBadValuesAndSavesGoodOnes) {
  Operate([&] {
    // Letters, the dot and the Chinese character are dropped, which leaves 11. A minus sign gets
    // through, as the -3 below shows, and is refused on leaving the row.
    Type(L"1x.撤1");
    EXPECT_EQ(TextOf(Edit(0)), "11");
    Press(VK_RETURN, Edit(1));

    Type(L"-3");
    // Not Press, which would wait for the focus to reach another row: here a box opens instead.
    PostMessageW(Focus(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(DismissBox(1), "撤补套利委托查询线程数不能小于0！");
    Type(L"4");
    Press(VK_DOWN, Edit(2));

    Click(L"保存");
    // Row 0 holds 11, above its limit of 10, and goes back to 1. The valid 4 in row 1 is not
    // stored by this save.
    EXPECT_EQ(DismissBox(0), "撤补篮子委托查询线程数范围在[1-10]");
    EXPECT_EQ(TextOf(Edit(0)), "1");
    EXPECT_NE(Stored("ENT_CMMTFTR_QUERY_COUNT"), "4");

    const HWND up_down = Child(dialog_, UPDOWN_CLASSW, 0);
    // The point lies in the upper half of row 0's arrows, so the press steps 1 up to 2.
    for (const UINT id : {WM_LBUTTONDOWN, WM_LBUTTONUP}) SendMessageW(up_down, id, 0, MAKELPARAM(8, 3));
    Click(L"保存");
  });
  EXPECT_EQ(Stored("ENT_MLT_QUERY_COUNT"), "2");
  EXPECT_EQ(Stored("ENT_CMMTFTR_QUERY_COUNT"), "4");
}

TEST_P(Dll, EnterOnTheCancelButtonSavesNothing) {
  Operate([&] {
    Type(L"5");
    // Up from the first row goes round to the cancel button, where Enter cancels and the typed 5
    // is lost.
    Press(VK_UP, FindWindowExW(dialog_, nullptr, WC_BUTTONW, L"取消"));
    PostMessageW(Focus(), WM_KEYDOWN, VK_RETURN, 0);
  });
  EXPECT_NE(Stored("ENT_MLT_QUERY_COUNT"), "5");
}

TEST_P(Dll, APasteIsFilteredToo) {
  Operate([&] {
    for (const wchar_t* text : {L"7", L"8x"}) {
      // Uses row 1 to get the text onto the clipboard: WM_SETTEXT puts it there without typing.
      SendMessageW(Edit(1), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
      SendMessageW(Edit(1), EM_SETSEL, 0, -1);
      SendMessageW(Edit(1), WM_COPY, 0, 0);
      Type(L"\x16");  // Ctrl+V
      // The 7 is pasted. 8x is then refused as a whole, not reduced to 8, so the 7 stays.
      EXPECT_EQ(TextOf(Edit(0)), "7");
    }
    PostMessageW(Focus(), WM_KEYDOWN, VK_ESCAPE, 0);
  });
}

TEST_P(Dll, TheParentOwnsTheDialogOnlyWhileItShows) {
  const HWND parent = MakeHostWindow();
  Operate(
      [&] {
        EXPECT_EQ(GetWindow(dialog_, GW_OWNER), parent);
        EXPECT_FALSE(IsWindowEnabled(parent));
        Click(L"取消");
      },
      parent);
  // The owner is taken away again after closing, and the parent is enabled and active once more.
  EXPECT_EQ(GetWindow(dialog_, GW_OWNER), nullptr);
  EXPECT_TRUE(IsWindowEnabled(parent));
  EXPECT_EQ(GetActiveWindow(), parent);
  DestroyWindow(parent);
}

TEST_P(Dll, AParentThatOnlyTakesMessagesDoesNotHideTheDialog) {
  Operate(
      [&] {
        EXPECT_TRUE(IsWindowVisible(dialog_));
        Click(L"取消");
      },
      reinterpret_cast<HWND>(host_->handle()));
}

TEST_P(Dll, TheDialogOutlivesAParentThatIsDestroyedUnderIt) {
  const HWND parent = MakeHostWindow();
  Operate(
      [&] {
        Type(L"3");
        // Windows destroys owned windows along with their owner, so the dialog has to be free of
        // this parent before it goes. The call returns after the parent is destroyed.
        SendMessageW(parent, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(parent));
        EXPECT_TRUE(IsWindowVisible(dialog_));
        Click(L"保存");
      },
      parent);
  EXPECT_EQ(Stored("ENT_MLT_QUERY_COUNT"), "3");
}

TEST_P(Dll, StaysLoadedForAMessagingLibraryThatKeepsItsCallbacks) {
  const ScopedVariable keep(sim::kKeepCallbacksVariable, "1");
  const platform::SharedBlock address(StrCat(HOST_MC_ADDRESS_BLOCK, host_->handle()), sim::kMessageCentreAddress);
  // Answers this one message with 7 and leaves the others to the fake host.
  host_->intercept = [](const platform::Message& message) {
    return message.id == WM_HOST_THREADCOUNT ? std::optional<std::intptr_t>(7) : std::nullopt;
  };
  std::atomic<bool> ended = false;
  // RunTollvane does not return until the task is stopped, so it gets its own thread, and the flag
  // tells when it is back.
  const std::jthread first([&] {
    module_->Find<RunTollvaneFunction>("RunTollvane")(host_->record.Task, 1);
    ended = true;
  });
  EXPECT_TRUE(WaitUntil([&] { return std::ranges::count(host_->statuses, "5 线程[1]，初始化成功。") > 0; }));
  platform::Send(host_->record.TaskWnd, {WM_TASK_STOP});
  EXPECT_TRUE(WaitUntil([&] { return ended.load(); }));
  // Tells TearDown to expect the module still loaded after Unload.
  stays_loaded_ = true;
}

TEST_P(Dll, AQuitEndsTheBoxAndTheDialogAndReachesTheHost) {
  const TMonitorForm& monitor = *host_->record.MonitorForm;
  monitor.Show(monitor.Form);
  const HWND monitor_window = FindWindowW(nullptr, L"撤补监控窗口");
  // This window belongs to the UI thread, so its handler runs there, inside the box's loop.
  // PostQuitMessage acts on the calling thread and would miss that loop if called from the steps.
  const platform::Window quitter([](const platform::Message&) {
    PostQuitMessage(0);
    return 0;
  });
  Operate([&] {
    EXPECT_FALSE(IsWindowEnabled(monitor_window));
    Type(L"0");
    Click(L"保存");
    // The quit must come while the box is open, so that it has two nested loops to end.
    AwaitBox();
    platform::Post(quitter.handle(), {WM_USER});
  });
  MSG message;
  // Each loop takes WM_QUIT out of the queue, so it has to be posted again to be found here for
  // the host.
  EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_TRUE(IsWindowEnabled(monitor_window));

  // Closing the monitor window hides it without destroying it, so Show can bring it back.
  SendMessageW(monitor_window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(monitor.IsVisible(monitor.Form));
  monitor.Show(monitor.Form);
  EXPECT_TRUE(monitor.IsVisible(monitor.Form));
}

}  // namespace
}  // namespace reentrust::test
