/*
 * Turns keys, clicks, calendar choices and timer ticks into a selected field or a new value, over
 * a line edit that only displays. Steps and typed digits run through Operate, which calls
 * DateTimeChanged if the value differs afterwards. Flat spin buttons send Up and Down keys and so
 * share the keyboard's path. Property setters end in ApplyProperties, which puts format, range and
 * layout in step again. DateTimeChanged sets date_changed_, and CloseUp consumes it to decide
 * whether a blank display ends.
 */
#include "ui/qt/date_time_picker_ex.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "support/date_text.h"
#include "ui/qt/convert.h"
#include "ui/qt/drawing.h"
#include "ui/qt/pack_widget.h"
#include "ui/qt/picker_fields.h"

namespace reentrust {
namespace {

// A button held for 650 ms spins at once and again at about 400, 500 and 600 ms, four steps in
// all.
constexpr std::chrono::milliseconds kFirstRepeat(400);
constexpr std::chrono::milliseconds kNextRepeat(100);

}  // namespace

TDateTimePickerEx::TDateTimePickerEx(QWidget* parent)
    : QDateTimeEdit(QDateTime::currentDateTime(), parent), calendar_(new CalendarPopup(this)) {
  setMouseTracking(true);
  setContextMenuPolicy(Qt::NoContextMenu);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  lineEdit()->setReadOnly(true);
  // Presses fall through to the picker, whose mousePressEvent chooses the field.
  lineEdit()->setAttribute(Qt::WA_TransparentForMouseEvents);
  calendar_->on_chosen = [this](QDate day) { ChooseDay(day); };
  calendar_->on_closed = [this] { CloseUp(); };
  connect(&repeat_timer_, &QTimer::timeout, this, [this] {
    // The next press calls start with kFirstRepeat, which brings back the long first wait.
    repeat_timer_.setInterval(kNextRepeat);
    Spin();
  });
  ApplyProperties();
}

void TDateTimePickerEx::SetRange(QDate earliest, QDate latest) {
  // A null date compares as earlier than any valid one, so a null upper limit is exempted. The
  // test precedes both assignments, and a refused range leaves the old one in force.
  if (!latest.isNull() && latest < earliest) throw std::range_error("Failed to set calendar min/max range");
  min_date_ = earliest;
  max_date_ = latest;
  ApplyProperties();
}

// With a new format Qt drops the part of the value that is not shown, and narrows the range to suit.
void TDateTimePickerEx::ApplyProperties() {
  const DateFormats& usual = CurrentDateFormats();
  const QString format = ToQt(!format_.empty() ? format_ : kind_ == dtkDate ? usual.short_date : usual.long_time);
  // The value is taken before the format can cut it and put back once the new range stands. Only
  // the day is clamped: with a minimum on the 10th, the 3rd at 14:30 becomes the 10th at 14:30.
  QDateTime value = dateTime();
  if (!min_date_.isNull() && value.date() < min_date_) value.setDate(min_date_);
  if (!max_date_.isNull() && value.date() > max_date_) value.setDate(max_date_);
  {
    // Qt's signals for the intermediate values are held back. A value moved by clamping is not
    // reported through OnChange either.
    const QSignalBlocker quiet(this);
    if (format != displayFormat()) setDisplayFormat(format);
    min_date_.isNull() ? clearMinimumDateTime() : setMinimumDateTime(min_date_.startOfDay());
    max_date_.isNull() ? clearMaximumDateTime() : setMaximumDateTime(max_date_.endOfDay());
    setDateTime(value);
  }
  setCalendarPopup(!HasSpinButtons());  // for the drop button alone: the calendar is ours
  // While it is hidden, paintEvent draws the text in its place.
  lineEdit()->setVisible(IsEditable());
  PlaceText();
  update();
}

void TDateTimePickerEx::PlaceText() {
  const int left = show_checkbox_ ? CheckSquare(*this).right() + 2 : 2;
  // For a width of 120, a button of 17 and no check box, the text starts at 2 and gets 120 - 17 -
  // 3 - 2 = 98 pixels.
  lineEdit()->setGeometry(left, 2, width() - MeasureButtonWidth(*this) - 3 - left, height() - 4);
}

void TDateTimePickerEx::RevealOnEntry() {
  if (show_blank_ && HasSpinButtons()) SetShowBlank(false);
}

void TDateTimePickerEx::SendKey(Qt::Key key) {
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    // sendEvent delivers at once, so the event may live on the stack and the key has taken effect
    // when SendKey returns.
    QKeyEvent stroke(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &stroke);
  }
}

void TDateTimePickerEx::Operate(const std::function<void()>& action) {
  // A blank or unchecked picker ignores steps and digits altogether.
  if (!IsEditable()) return;
  const QDateTime before = dateTime();
  action();
  if (dateTime() != before) DateTimeChanged(before);
}

// A field goes round. Were wrapping always on, a value set below the range would land at its top.
void TDateTimePickerEx::stepBy(int steps) {
  typed_digits_.clear();
  Operate([&] {
    setWrapping(true);
    QDateTimeEdit::stepBy(steps);
    setWrapping(false);
  });
}

// Qt learns the current field from the caret's moves alone. A value whose text has just become shorter can leave the
// caret where the selection of the next field puts it, and the keys would go on into the field before. From the end of
// the text, the selection always moves the caret.
void TDateTimePickerEx::SelectField(int index) {
  typed_digits_.clear();
  lineEdit()->end(false);
  // The index is clamped, so moving on from the last field stays there instead of going round.
  setSelectedSection(sectionAt(std::max(std::min(index, sectionCount() - 1), 0)));
}

void TDateTimePickerEx::SelectFieldAt(QPoint point) {
  // The caret has to move first, since currentSectionIndex follows it.
  lineEdit()->setCursorPosition(lineEdit()->cursorPositionAt(lineEdit()->mapFromParent(point)));
  SelectField(currentSectionIndex());
}

// A field that is full, or that a separator ends, hands on to the next. One that makes no value starts again.
void TDateTimePickerEx::TypeCharacter(char character) {
  // Remembered now, because setting the value below can move the current field.
  const int index = currentSectionIndex();
  if (character < '0' || character > '9') {
    // A separator counts only after a digit: "5" then "-" moves on, while "-" alone stays in the
    // field.
    const bool separates = !typed_digits_.isEmpty() && QChar::isPunct(character);
    return SelectField(separates ? index + 1 : index);
  }
  typed_digits_ += QLatin1Char(character);
  const TypedField typed = ReadTypedField(*this, typed_digits_);
  Operate([&] {
    if (typed.value) setDateTime(*typed.value);
    if (typed.complete) {
      SelectField(typed.value ? index + 1 : index);
    } else {
      // SelectField would clear the typed digits here, and "1" then "2" could no longer be read as
      // "12".
      setSelectedSection(sectionAt(index));
    }
  });
}

void TDateTimePickerEx::DateTimeChanged(const QDateTime&) {
  date_changed_ = true;
  if (OnChange) OnChange();
}

void TDateTimePickerEx::ToggleCheck() {
  SetChecked(!checked_);
  // The value is the same before and after, so an override that compares the two finds no changed
  // field.
  DateTimeChanged(dateTime());
}

void TDateTimePickerEx::DropDown() {
  // The handler runs before Open reads the range and the today flags, so it can still alter them.
  if (OnDropDown) OnDropDown();
  SetButtonState({PickerButton::kLower, true});
  calendar_->Open({date(), minimumDate(), maximumDate(), ShowToday, ShowTodayCircle});
}

// The day that it already holds is a choice too while that is hidden or unchecked.
void TDateTimePickerEx::ChooseDay(QDate day) {
  const QDateTime before = dateTime();
  // A blank display lasts until CloseUp, so date_changed_ keeps a repeated choice of the same day
  // from being reported twice.
  if (day == before.date() && (IsEditable() || (date_changed_ && checked_))) return;
  setDateTime(QDateTime(day, before.time()));
  // Checked before the report, so that OnChange sees the new day and the new mark together.
  SetChecked(true);
  DateTimeChanged(before);
}

void TDateTimePickerEx::CloseUp() {
  SetButtonState({});
  if (OnCloseUp) OnCloseUp();
  // A calendar closed without any change leaves the blank display alone. OnCloseUp still sees the
  // blank state.
  if (std::exchange(date_changed_, false)) SetShowBlank(false);
}

void TDateTimePickerEx::Spin() { SendKey(button_state_.button == PickerButton::kUpper ? Qt::Key_Up : Qt::Key_Down); }

// A button repeats for as long as it stays the pressed one.
void TDateTimePickerEx::SetButtonState(ButtonState state) {
  // The new state is stored and the old one compared with it. Any difference stops the timer, so a
  // caller that wants repeats must start it after this call.
  if (std::exchange(button_state_, state) == state) return;
  repeat_timer_.stop();
  update();
}

bool TDateTimePickerEx::event(QEvent* event) {
  // Qt goes first because it lays out the line edit itself on these events; PlaceText then
  // overrides that geometry.
  const bool handled = QDateTimeEdit::event(event);
  const QEvent::Type type = event->type();
  if (type == QEvent::Resize || type == QEvent::LayoutRequest || type == QEvent::StyleChange) PlaceText();
  if (type == QEvent::FocusIn) SelectField(currentSectionIndex());
  return handled;
}

// Tab leaves the picker; Left and Right move between its fields.
bool TDateTimePickerEx::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

void TDateTimePickerEx::focusInEvent(QFocusEvent* event) {
  RevealOnEntry();
  QDateTimeEdit::focusInEvent(event);
}

void TDateTimePickerEx::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool drops = key == Qt::Key_F4 || (key == Qt::Key_Down && event->modifiers() == Qt::AltModifier);
  if (drops && !HasSpinButtons()) return DropDown();
  if (key == Qt::Key_Space && show_checkbox_) return ToggleCheck();
  switch (key) {
    case Qt::Key_Left:
      // Adding the count less one steps back without going negative: with three fields, 0 gives (0
      // + 2) % 3 = 2.
      return SelectField((currentSectionIndex() + sectionCount() - 1) % sectionCount());
    case Qt::Key_Right:
      return SelectField((currentSectionIndex() + 1) % sectionCount());
    case Qt::Key_Home:
      return SelectField(0);
    case Qt::Key_End:
      return SelectField(sectionCount() - 1);
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // Qt turns these into calls of stepBy, which reports the change.
      return QDateTimeEdit::keyPressEvent(event);
    default:
      const std::string character = TypedCharacter(*event);
      // Characters of more than one byte are passed over.
      if (character.size() == 1 && IsEditable()) TypeCharacter(character[0]);
      if (character == kEnter || character == kEscape) event->ignore();  // they are the dialog's
  }
}

void TDateTimePickerEx::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (show_checkbox_ && CheckSquare(*this).contains(event->pos())) return ToggleCheck();
  if (lineEdit()->geometry().contains(event->pos())) return SelectFieldAt(event->pos());
  // In the native look Qt runs the spin buttons itself, including their repeats.
  if (HasSpinButtons() && ctl3d_) return QDateTimeEdit::mousePressEvent(event);
  const PickerButton button = ButtonAt(*this, event->pos());
  if (button == PickerButton::kNone) return SetButtonState({});
  if (!HasSpinButtons()) return DropDown();
  SetButtonState({button, true});
  repeat_timer_.start(kFirstRepeat);
  Spin();
}

void TDateTimePickerEx::mouseReleaseEvent(QMouseEvent* event) {
  QDateTimeEdit::mouseReleaseEvent(event);
  // A drop button is left alone here, since it stays down until CloseUp.
  if (HasSpinButtons()) SetButtonState({ButtonAt(*this, event->pos())});
}

void TDateTimePickerEx::mouseMoveEvent(QMouseEvent* event) {
  if (HasSpinButtons() && ctl3d_) return QDateTimeEdit::mouseMoveEvent(event);
  PickerButton button = ButtonAt(*this, event->pos());
  // A drop button is a single one, so its upper half counts as the lower. Moves within a held
  // button change nothing and let it go on repeating; leaving it stops the timer.
  if (button == PickerButton::kUpper && !HasSpinButtons()) button = PickerButton::kLower;
  if (button != button_state_.button) SetButtonState({button});
}

void TDateTimePickerEx::leaveEvent(QEvent*) { SetButtonState({}); }

void TDateTimePickerEx::paintEvent(QPaintEvent* event) {
  if (ctl3d_) {
    QDateTimeEdit::paintEvent(event);
  } else {
    FlatPickerPainter flat(*this, *this);
    flat.PaintBorder(border_style_);
    flat.PaintButtons(HasSpinButtons(), MeasureButtonWidth(*this),
                      DroppedDown() ? ButtonState{PickerButton::kLower, true} : button_state_);
    if (show_checkbox_) flat.PaintCheckBox(checked_);
  }
  // Opened only after the branch above has ended, as Qt allows one active painter on a widget at a
  // time.
  QPainter painter(this);
  if (show_checkbox_ && ctl3d_) DrawCheckMark(painter, *this, CheckSquare(*this), checked_);
  if (IsEditable()) return;
  // The blank display wins over the unchecked one and keeps the normal text colour.
  painter.setPen(palette().color(show_blank_ ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  painter.drawText(lineEdit()->geometry().adjusted(2, 0, 0, 0), Qt::AlignVCenter,
                   show_blank_ ? dateTime().toString(ToQt(format_blank_)) : text());
}

}  // namespace reentrust
