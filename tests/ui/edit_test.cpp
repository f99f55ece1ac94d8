#include "ui/qt/edit.h"

#include <QClipboard>
#include <QLabel>

#include "support/text.h"
#include "tests/ui/ui_test.h"

namespace reentrust {
namespace {

class EditTest : public test::UiTest {
 protected:
  EditTest() {
    edit_.Caption = "值";
    Show(form_);
  }

  // The message that validating `text` shows; empty when it passes.
  std::string MessageFor(const std::string& text) {
    edit_.SetText(text);
    const bool valid = edit_.Validate();
    const std::vector<std::string> messages = TakeMessages();
    EXPECT_EQ(messages.size(), valid ? 0 : 1) << text;
    return messages.empty() ? "" : messages[0];
  }

  // `start` marks the selection with brackets.
  void Prepare(TQvEditKind kind, std::string start) {
    edit_.SetKind(kind);
    const auto from = static_cast<int>(start.find('['));
    const auto to = static_cast<int>(start.find(']'));
    edit_.SetText(start.erase(to, 1).erase(from, 1));
    edit_.setSelection(from, to - from - 1);
  }

  void Paste(std::string_view text) {
    QApplication::clipboard()->setText(ToQt(text));
    Press(Qt::Key_V, Qt::ControlModifier);
  }

  struct Input {
    TQvEditKind kind;
    const char* start;
    const char* input;
    const char* result;
  };

  TQvEdit& edit_ = Add<TQvEdit>();
};

TEST_F(EditTest, ChecksKindRangeAndDecimals) {
  const struct {
    TQvEditKind kind;
    Real max;
    const char* text;
    const char* message;
  } cases[] = {
      {heInteger, 1e9, "1,000,000,000", ""},
      {heInteger, 1e9, "1000000001", "值不能大于1000000000！"},
      {heInteger, 1e9, "123456789012345678901", "值应为整数或整数已超出范围！"},
      {heCurrency, 100, "-0.01", "值不能小于0.00！"},
      {heCurrency, 100, "1.234", "值只能精确到分！"},
      {heCurrency, 100, "abc", "值应为金额！"},
      {heCurrency, 100, "100.000001", ""},
      {heCurrency, 100, "100.0001", "值不能大于100.00！"},
      {heExpandCurrency, 1.5, "1.2345", "值只能精确到厘！"},
      {heExpandCurrency, 1.5, "2", "值不能大于1.50！"},
      {heNumeric, 10, "1.234", "值只能精确到小数点后2位！"},
      {heNumeric, 10, "10.0000001", "值不能大于10.00！"},
      {heNumeric, 10, "10", ""},
      {heDate, 1e9, "20240229", ""},
      {heDate, 1e9, "20230229", "值应为日期！"},
      {heDate, 1e9, "0", "值应为日期！"},
      {heDate, 1e9, "4315207397", "值应为日期！"},  // 20240101 in its low 32 bits
      {heDate, 1e9, "202401011", "值应为日期！"},
      {heTime, 1e9, "0", ""},
      {heTime, 1e9, "240000", "值应为时间！"},
      {heTime, 1e9, "4295087296", "值应为时间！"},  // 120000 in its low 32 bits
      {heTime, 150000, "150001", "值不能大于150000！"},
  };
  for (const auto& [kind, max, text, message] : cases) {
    edit_.SetKind(kind);
    edit_.SetNumericPrec(2);
    edit_.SetMax(max);
    EXPECT_EQ(MessageFor(text), message) << text;
  }
}

TEST_F(EditTest, BoundsAreRoundedKeptInOrderAndMayBeExcluded) {
  edit_.SetKind(heInteger);
  edit_.SetMax(10.5);
  edit_.SetMin(99);
  EXPECT_EQ(edit_.Min(), 10);
  edit_.SetMin(2);
  edit_.SetMinAllow(false);
  edit_.SetMaxAllow(false);
  edit_.UnitCaption = "股";
  EXPECT_EQ(MessageFor("10"), "值不能大于等于10股！");
  EXPECT_EQ(MessageFor("2"), "值不能小于等于2股！");

  edit_.Caption.clear();
  edit_.SetKind(heExpandCurrency);
  edit_.SetMinAllow(false);
  EXPECT_EQ(MessageFor("0"), "");
  EXPECT_EQ(edit_.Caption, "输入扩展金额");
}

TEST_F(EditTest, ChecksLengthInBytesAndForbiddenCharacters) {
  edit_.MaxLength = 5;
  edit_.SetMinLength(3);
  EXPECT_EQ(MessageFor(""), "");
  EXPECT_EQ(MessageFor(" ab "), "值长度应该为3~5位!");
  EXPECT_EQ(MessageFor("中文"), "");
  edit_.SetMinLength(9);
  EXPECT_EQ(MessageFor("中文字"), "值长度应该为5位!");
  edit_.AllowEmpty = false;
  EXPECT_EQ(MessageFor("  "), "值不能为空！");

  EXPECT_EQ(MessageFor("+a'bc"), "");
  const test::ScopedVariable quote("V58-SYS-63220", "1");
  const test::ScopedVariable first("V58-SYS-63518", "1");
  EXPECT_EQ(MessageFor("+a'bc"), "") << "an accepted text is not checked again";
  EXPECT_EQ(MessageFor("+a'"), "值不允许输入英文单引号");
  EXPECT_EQ(MessageFor(" @abcd"), "值不允许首位输入+、-、@、=");
  edit_.Tag = 10000;
  EXPECT_EQ(MessageFor(" @abcd"), "");
  edit_.AllowSQLWord = false;
  EXPECT_EQ(MessageFor("'"), "值不能含有SQL关键字: [']");
}

TEST_F(EditTest, ReadsAndWritesValuesDigitForDigit) {
  edit_.SetKind(heInteger);
  edit_.SetCommaUsed(true);
  edit_.SetAsFloat(1234567890123456789.0L);
  EXPECT_EQ(edit_.Text(), "1,234,567,890,123,456,789");
  EXPECT_EQ(edit_.GetAsInteger(), 1234567890123456789);

  EXPECT_EQ(MessageFor("1000"), "");
  EXPECT_EQ(edit_.Text(), "1,000");
  EXPECT_FALSE(edit_.IsModified());

  edit_.SetKind(heExpandCurrency);
  edit_.SetCommaUsed(false);
  edit_.SetAsFloat(12.5);
  EXPECT_EQ(edit_.Text(), "12.5");
  EXPECT_EQ(edit_.NumericPrec(), 3);
  EXPECT_EQ(edit_.GetAsInteger(), 12);
}

TEST_F(EditTest, FiltersWhatIsTyped) {
  const Input cases[] = {
      {heInteger, "[]", "-1a.2,+ 中3", "-123"}, {heInteger, "922337203685477580[]", "87", "9223372036854775807"},
      {heInteger, "[]-5", "1+", "-5"},          {heInteger, "[-5]", "1", "1"},
      {heInteger, "[-]5", "+", "+5"},           {heCurrency, "12.34[]", "5", "12.34"},
      {heCurrency, "12[].34", "5.", "125.34"},  {heCurrency, "1[]234", ".", "1234"},
      {heCurrency, "[]", "1。567", "1.56"},     {heExpandCurrency, "[]", "-.5678", "-.567"},
      {heTime, "[]", "a123456", "a12345"},
  };
  for (const auto& [kind, start, input, result] : cases) {
    Prepare(kind, start);
    Type(input);
    EXPECT_EQ(edit_.Text(), result) << start << input;
  }
}

TEST_F(EditTest, CharCaseAndOnKeyPressChangeWhatIsEntered) {
  edit_.CharCase = ecUpperCase;
  edit_.OnKeyPress = [](std::string& character) {
    if (character == "x") character = "y";
  };
  Type("ax");
  Paste("b\x81z");
  EXPECT_EQ(edit_.Text(), "AYB\x81z");
}

TEST_F(EditTest, FiltersWhatIsPasted) {
  const Input cases[] = {
      {heCurrency, "[]", "1,234.5", ""},    {heCurrency, "[]", "1.2.3", ""},
      {heCurrency, "1[]", "-2", "1"},       {heCurrency, "1.2[]", "34", "1.2"},
      {heCurrency, "[1.]2", "-3.", "-3.2"}, {heInteger, "[7]", "1.0", "7"},
      {heInteger, "[7]", "-", "-"},         {heInteger, "[7]", "99999999999999999999", "7"},
      {heTime, "1[]", "中文字", "1中文"},
  };
  for (const auto& [kind, start, input, result] : cases) {
    Prepare(kind, start);
    Paste(input);
    EXPECT_EQ(edit_.Text(), result) << start << input;
  }
  Prepare(heCurrency, "[]");
  edit_.SetCommaUsed(true);
  Paste("1,234.5");
  EXPECT_EQ(edit_.Text(), "1,234.5");
  edit_.setReadOnly(true);
  Paste("6");
  EXPECT_EQ(edit_.Text(), "1,234.5");
}

TEST_F(EditTest, TheContextMenuPastesThroughTheFilter) {
  edit_.SetKind(heInteger);
  for (const char* clipboard : {"abc", "12"}) {
    QApplication::clipboard()->setText(ToQt(clipboard));
    UseMenu(edit_, [] { Press(Qt::Key_P); });
  }
  EXPECT_EQ(edit_.Text(), "12");
}

TEST_F(EditTest, TheContextMenuNeitherChangesAReadOnlyTextNorCopiesAPassword) {
  const auto choose = [this](Qt::Key key) {
    Prepare(heString, "[ab]c");
    UseMenu(edit_, [key] { Press(key); });
    return edit_.Text() + '/' + ToGbk(QApplication::clipboard()->text());
  };
  QApplication::clipboard()->setText(ToQt("x"));
  edit_.setEchoMode(QLineEdit::Password);
  EXPECT_EQ(choose(Qt::Key_T), "abc/x");
  EXPECT_EQ(choose(Qt::Key_D), "c/x");
  edit_.setEchoMode(QLineEdit::Normal);
  EXPECT_EQ(choose(Qt::Key_T), "c/ab");
  edit_.setReadOnly(true);
  for (const Qt::Key key : {Qt::Key_T, Qt::Key_D, Qt::Key_P}) EXPECT_EQ(choose(key), "abc/ab");
}

TEST_F(EditTest, LeftAndRightStepWithinTheRange) {
  edit_.SetKind(heCurrency);
  edit_.SetMax(1);
  edit_.DifferUnit = 0.4;
  edit_.OnKeyDown = [](int&, Qt::KeyboardModifiers) { ADD_FAILURE() << "the arrows do not reach OnKeyDown"; };
  std::string seen;
  for (const Qt::Key key :
       {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left}) {
    Press(key);
    StrAppend(seen, edit_.Text(), ' ');
  }
  EXPECT_EQ(seen, "0.4 0.8 1 1 0.6 0.2 0 ");

  edit_.OnPreKeyDown = [](int& key, Qt::KeyboardModifiers) { key = 0; };
  Press(Qt::Key_Right);
  EXPECT_EQ(edit_.Text(), "0");
}

TEST_F(EditTest, ThePopupSpellsTheAmountUntilAPressElsewhere) {
  const QLabel& popup = *edit_.findChild<QLabel*>();
  edit_.ShowBigNumber = true;
  Type("1");
  EXPECT_FALSE(popup.isVisible()) << "a text has none";

  edit_.SetKind(heCurrency);
  Type("005");
  EXPECT_TRUE(popup.isVisible());
  EXPECT_EQ(ToGbk(popup.text()), "壹仟零伍");
  EXPECT_EQ(popup.geometry().topLeft(), edit_.mapToGlobal(QPoint(0, edit_.height())));
  EXPECT_TRUE(edit_.hasFocus());

  Click(form_);
  EXPECT_FALSE(popup.isVisible());
  EXPECT_EQ(PlaceBigNumber(poDown, {700, 580, 90, 20}, {150, 17}, {800, 600}), (Rect{639, 563, 150, 17}));
}

TEST_F(EditTest, TheBadgeShowsOnlyWhileItIsSwitchedOn) {
  const auto corner = [this] { return edit_.grab().toImage().pixelColor(edit_.width() - 2, edit_.height() - 5); };
  EXPECT_NE(corner(), QColor(232, 125, 125));
  const test::ScopedVariable badges("QV_SHOW_VALID_COUNT", "1");
  EXPECT_EQ(corner(), QColor(232, 125, 125));
}

}  // namespace
}  // namespace reentrust
