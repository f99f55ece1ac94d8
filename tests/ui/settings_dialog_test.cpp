/*
 * Works the modal settings dialog with keys and clicks, then checks the message boxes, the
 * settings in force and the table they are stored in. Most tests hand their steps to Operate,
 * which queues them, opens the dialog and comes back once it has closed. The row helpers reach the
 * dialog through window_, which is set when the queued steps start. CurrentSettings tells what is
 * in force; LoadConfig before it brings in what was stored.
 */
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <thread>

#include "database/connection.h"
#include "engine/settings.h"
#include "platform/window.h"
#include "support/host_files.h"
#include "tests/ui/ui_test.h"
#include "ui/qt/edit.h"
#include "ui/rules/views.h"

namespace reentrust {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class SettingsDialogTest : public test::UiTest {
 protected:
  // The connection string must be set before Execute opens a connection with it, and the table
  // exists before the dialog is made. SQLite takes the empty file as an empty database.
  SettingsDialogTest() {
    test::SetFileContents(folder_ / "settings.db", "");
    gTaskNo = 1;
    gConnectionString = "sqlite:" + (folder_ / "settings.db").string();
    Execute(
        "create table TSYSCONFIGURE(L_OPERATOR_NO integer, C_TYPE text, VC_TAB_CAPTION text, VC_CLASS_NAME text, "
        "VC_GROUP_CAPTION text, VC_VALUE_NAME text, VC_VALUE text)");
    dialog_ = MakeSettingsDialog();
  }

  static void Execute(std::string_view sql) {
    db::Connection connection(gConnectionString);
    connection.Open();
    connection.Execute(sql);
  }

  // Runs `operate` in the open dialog. Returns whether that closed it.
  bool Operate(const std::function<void()>& operate) {
    bool closed = false;
    // Queued first because ShowModal blocks: the action runs in the dialog's own event loop.
    Later([&] {
      window_ = QApplication::activeModalWidget();
      operate();
      // Read before the close below, which ends ShowModal when the steps have left the dialog
      // open.
      closed = !window_->isVisible();
      window_->close();
    });
    dialog_->ShowModal(0);
    return closed;
  }

  // A row is the position among the dialog's line edits, from 0, in the order of SettingValues.
  QLineEdit& Edit(int row) { return *window_->findChildren<QLineEdit*>().at(row); }
  std::string Text(int row) { return ToGbk(Edit(row).text()); }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (int row = 0; row < std::ssize(SettingValues()); ++row) texts.push_back(Text(row));
    return texts;
  }
  // The buttons are told apart by position: the first saves, the second cancels.
  void Save() { Click(*window_->findChildren<QPushButton*>().at(0)); }
  void Cancel() { Click(*window_->findChildren<QPushButton*>().at(1)); }

  // Empties the row before typing, so an empty text leaves it blank.
  void Enter(int row, std::string_view text) {
    Click(Edit(row));
    Edit(row).selectAll();
    Press(Qt::Key_Delete);
    Type(text);
  }

  test::TempFolder folder_;
  // Optional, so that a test can take the settings file away and put it back while the dialog is
  // open.
  std::optional<test::ScopedFile> ini_{std::in_place, ServerInfoPath(), ""};
  std::unique_ptr<SettingsDialog> dialog_;
  QWidget* window_ = nullptr;
};

TEST_F(SettingsDialogTest, SavesWhatIsTypedFromTheKeyboardAlone) {
  EXPECT_TRUE(Operate([this] {
    // Typing replaces a row's value and Return moves on. The empty seventh text types nothing, so
    // that row keeps its 1000.
    for (const char* value : {"3", "4", "5", "10", "100", "7", "", "20"}) {
      Type(value);
      Press(Qt::Key_Return);
    }
    EXPECT_EQ(Text(6), "1,000");
    Press(Qt::Key_Return);
  }));
  EXPECT_THAT(TakeMessages(), IsEmpty());
  const SettingValues saved = {3, 4, 5, 10, 100, 7, 1000, 20};
  EXPECT_EQ(CurrentSettings(), saved);
  // Spoils one value in memory, so the comparison below holds only if LoadConfig reads it back
  // from the store.
  gReentrustSetting.iNoMesQueryDelay = 0;
  LoadConfig();
  EXPECT_EQ(CurrentSettings(), saved);
}

TEST_F(SettingsDialogTest, RefusesTheFirstBadValueAndRestoresIt) {
  const SettingValues before = CurrentSettings();
  EXPECT_FALSE(Operate([this] {
    Enter(0, "9");
    Enter(4, "101");
    Enter(7, "");
    Save();
    EXPECT_THAT(TakeMessages(), ElementsAre("无消息查询数据库间隔（秒）范围在[1-100]"));
    // Row 4 is back at its earlier 10, but row 7 is still blank: a save stops at the first bad
    // row, and the next save reports the other.
    EXPECT_EQ(Text(4) + '/' + Text(7), "10/");
    EXPECT_TRUE(Edit(4).hasFocus());
    Save();
    EXPECT_THAT(TakeMessages(), ElementsAre("调用服务失败重复调用次数范围在[1-20]"));

    // A negative number is refused as soon as the key leaves the row, without a save.
    Enter(1, "-1");
    Press(Qt::Key_Down);
    EXPECT_THAT(TakeMessages(), ElementsAre("撤补套利委托查询线程数不能小于0！"));
  }));
  EXPECT_EQ(CurrentSettings(), before);
}

TEST_F(SettingsDialogTest, ACorrectionReplacesTheRestoredValue) {
  EXPECT_TRUE(Operate([this] {
    Enter(7, "25");
    Save();
    // The refused row has the focus, and the first key replaces its restored text: the result is
    // 2, with no old digit before it.
    Type("2");
    Save();
  }));
  EXPECT_EQ(gReentrustSetting.iCallSvcFailCount, 2);
}

TEST_F(SettingsDialogTest, ShowsTheStoredValuesAsTheyAreAndSavesNoneOutOfItsRange) {
  const SettingValues stored = {0, 11, 2, 2, 101, 5000, -500, 21};
  // SaveConfig takes values outside their ranges, which is how such a store is set up here.
  SaveConfig(stored);
  EXPECT_TRUE(Operate([&] {
    EXPECT_THAT(Texts(), ElementsAre("0", "11", "2", "2", "101", "5,000", "-500", "21"));
    Enter(3, "3");
    const std::pair<const char*, const char*> refusals[] = {
        {"撤补篮子委托查询线程数范围在[1-10]", "1"},        {"撤补套利委托查询线程数范围在[1-10]", "10"},
        {"无消息查询数据库间隔（秒）范围在[1-100]", "100"}, {"一次查询数据库数据最大条数范围在[1-1000]", "700"},
        {"篮子委托服务调用最大笔数范围在[1-1000]", "999"},  {"调用服务失败重复调用次数范围在[1-20]", "20"},
    };
    // The refusals come in row order for rows 0, 1, 4, 5, 6 and 7. Each correction goes to the row
    // that has just been refused, and nothing is stored until the last one is in.
    for (const auto& [message, correction] : refusals) {
      Save();
      EXPECT_THAT(TakeMessages(), ElementsAre(message));
      EXPECT_EQ(CurrentSettings(), stored);
      Type(correction);
    }
    Save();
  }));
  EXPECT_EQ(CurrentSettings(), (SettingValues{1, 10, 2, 3, 100, 700, 999, 20}));
}

TEST_F(SettingsDialogTest, WithoutTheSettingsFileShowsTheZerosInForceAndStoresNone) {
  SaveConfig({});  // in force as after a start without the file, when nothing is loaded
  // Changes the table behind the program's back: 3 is stored while 0 stays in force, so the two
  // can be told apart.
  Execute("update TSYSCONFIGURE set VC_VALUE = '3'");
  ini_.reset();
  EXPECT_FALSE(Operate([this] {
    EXPECT_THAT(Texts(), Each("0"));
    ini_.emplace(ServerInfoPath(), "");
    Enter(7, "4");
    Save();
    // Row 0 still shows 0, below its range, so the 4 in row 7 is not stored either.
    EXPECT_THAT(TakeMessages(), ElementsAre("撤补篮子委托查询线程数范围在[1-10]"));
  }));
  LoadConfig();
  EXPECT_THAT(CurrentSettings(), Each(3));
}

TEST_F(SettingsDialogTest, TheButtonsStepWithinTheirRangeAndCancelForgetsAll) {
  EXPECT_TRUE(Operate([this] {
    const QList<QToolButton*> buttons = window_->findChildren<QToolButton*>();
    // Each row has two buttons, up before down: 0 is up in row 0, 3 down in row 1, 10 up in row 5
    // and 13 down in row 6.
    for (const int button : {0, 3, 10, 13}) Click(*buttons.at(button));
    EXPECT_THAT((std::array{Text(0), Text(1), Text(5), Text(6)}), ElementsAre("2", "1", "1,000", "999"));
    Cancel();
  }));
  // The same dialog opened again shows 1, not the 2 it was cancelled with.
  Operate([this] { EXPECT_EQ(Text(0), "1"); });
}

TEST_F(SettingsDialogTest, TheButtonsStepIntoTheirRangeFromAValueOutsideIt) {
  SaveConfig({0, 0, 1, 1, 1, 5000, 5000, 1});
  Operate([this] {
    const QList<QToolButton*> buttons = window_->findChildren<QToolButton*>();
    for (const int button : {0, 3, 10, 13}) Click(*buttons.at(button));
    // A step from outside lands on the nearest limit, whatever its direction: down from 0 gives 1,
    // and up from 5000 gives 1,000.
    EXPECT_THAT((std::array{Text(0), Text(1), Text(5), Text(6)}), ElementsAre("1", "1", "1,000", "1,000"));
  });
}

TEST_F(SettingsDialogTest, StaysOpenWhenTheValuesCannotBeStored) {
  EXPECT_FALSE(Operate([this] {
    // The settings file is still there for the first save, so that one fails at the table; the
    // second fails for want of the file.
    Execute("drop table TSYSCONFIGURE");
    Save();
    ini_.reset();
    Save();
  }));
  EXPECT_THAT(TakeMessages(), ElementsAre(HasSubstr("TSYSCONFIGURE"), HasSubstr("QvServerInfo.ini")));
}

TEST_F(SettingsDialogTest, StoresNoValueWhenOneIsRefused) {
  const SettingValues before = CurrentSettings();
  Execute(
      "create trigger refuse before insert on TSYSCONFIGURE when new.VC_VALUE_NAME = 'CALL_SVC_FAIL_COUNT'"
      " begin select raise(abort, 'refused'); end");
  EXPECT_FALSE(Operate([this] {
    Enter(0, "9");
    Save();
  }));
  EXPECT_THAT(TakeMessages(), ElementsAre(HasSubstr("refused")));
  // Only one value's insert is refused, yet the 9 for row 0 is not in the table either: the values
  // are stored together or not at all.
  LoadConfig();
  EXPECT_EQ(CurrentSettings(), before);
}

TEST_F(SettingsDialogTest, HidesAFailedStatementWhereThatIsAsked) {
  const test::ScopedVariable masking("V58-SYS-63221", "1");
  Execute("create trigger refuse before insert on TSYSCONFIGURE begin select raise(abort, 'ORA-01031'); end");
  EXPECT_FALSE(Operate([this] { Save(); }));
  // The database's own text, ORA-01031, is replaced by a general message.
  EXPECT_THAT(TakeMessages(), ElementsAre("执行语句失败"));
}

TEST_F(SettingsDialogTest, WorkersAreAnsweredUnderABoxAndTheApplicationsExitEndsBoth) {
  const platform::Window host([](const platform::Message&) {
    QCoreApplication::exit(0);
    return 1;
  });
  // Declared after host, so it is joined before the window it sends to is destroyed.
  std::jthread worker;
  // Takes the place of the usual click on Ok. The box stays open, and the worker's Send has to be
  // answered from the box's event loop; that answer asks the application to exit.
  answer_box_ = [&](QMessageBox&) { worker = std::jthread([&] { platform::Send(host.handle(), {}); }); };
  // Two levels: the outer action opens the dialog from inside exec, and the inner one runs in the
  // dialog's loop, where the refused 0 brings up the box.
  Later([this] {
    Later([this] {
      window_ = QApplication::activeModalWidget();
      Enter(0, "0");
      Save();
    });
    dialog_->ShowModal(0);
  });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_EQ(TakeMessages().size(), 1);
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(SettingsDialogTest, NoLabelIsClipped) {
  Operate([this] {
    for (const QLabel* label : window_->findChildren<QLabel*>()) {
      // A label that is a window of its own, such as a tooltip, is not part of the layout.
      if (label->isWindow()) continue;
      EXPECT_TRUE(label->rect().contains(QRect({}, label->sizeHint()))) << label->text().toStdString();
    }
  });
}

}  // namespace
}  // namespace reentrust
