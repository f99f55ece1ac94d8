/*
 * Runs an edit that checks, filters and formats its text, with format_ deciding what the present
 * kind accepts. KeyPress and Paste fit new text to the kind before the widget gets it. Validate
 * follows the steps of ValueControl, in which CheckText finds the first complaint and Reject
 * selects the refused text, and then puts an accepted text into its display format. DoEnter and
 * DoExit stand in for the versions in Control and add the colours and the big number popup.
 */
#include "ui/rules/custom_edit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "support/text.h"
#include "ui/rules/message_box.h"

namespace reentrust {

void TCustomQvEdit::SetKind(TQvEditKind kind) {
  if (kind == Kind()) return;
  // The old format is read before it is replaced: the comma setting survives, the decimals only
  // when the new kind is heNumeric.
  format_ = {.kind = kind, .numeric_prec = kind == heNumeric ? NumericPrec() : 0, .comma_used = CommaUsed()};
  MaxLength = kind == heDate ? 8 : kind == heTime ? 6 : 0;
  ClearPasswordChar();
  if (Caption.empty()) Caption = StrCat("输入", EditKindNames[kind]);
  ResetValid();
}

void TCustomQvEdit::SetMin(Real bound) {
  const Real rounded = format_.Rounded(bound);
  // To move a range of 0 to 10 up to 20 to 30, call SetMax first: SetMin(20) would stop at 10.
  if (Kind() != heString) format_.min.value = FloatLessEqual(rounded, Max()) ? rounded : Max();
}

void TCustomQvEdit::SetMax(Real bound) {
  const Real rounded = format_.Rounded(bound);
  if (Kind() != heString) format_.max.value = FloatGreaterEqual(rounded, Min()) ? rounded : Min();
}

void TCustomQvEdit::SetAllowed(Bound& bound, bool allowed) {
  if (Kind() != heExpandCurrency && Kind() != heString) bound.allowed = allowed;
}

void TCustomQvEdit::SetNumericPrec(int decimals) {
  // Two places go to a digit and the point: with MaxLength 5, three decimals fit, as in 0.123.
  if (Kind() == heNumeric && (MaxLength <= 0 || decimals <= MaxLength - 2)) format_.numeric_prec = decimals;
}

void TCustomQvEdit::SetMinLength(int length) {
  if (length >= 0) min_length_ = length;
  if (MaxLength != 0 && MaxLength < length) min_length_ = MaxLength;
}

std::string TCustomQvEdit::Text() const {
  const EditText text = TextAroundSelection();
  return text.With(text.selected);
}

// The same text again leaves the caret and the selection where they are.
void TCustomQvEdit::SetText(const std::string& text) {
  if (text != Text()) ReplaceText(InCharCase(text));
}

void TCustomQvEdit::Clear() {
  ResetValid();
  SetText("");
}

std::int64_t TCustomQvEdit::GetAsInteger() const {
  if (Kind() == heString) return ParseInt64(RemoveComma(Text())).value_or(0);
  using Limits = std::numeric_limits<std::int64_t>;
  return static_cast<std::int64_t>(std::clamp<Real>(std::nearbyint(GetAsFloat()), Limits::min(), Limits::max()));
}

void TCustomQvEdit::SetAsInteger(std::int32_t value) { SetFormatText(StrCat(value)); }

void TCustomQvEdit::SetAsFloat(Real value) {
  FixNumericPrec();
  SetFormatText(format_.Write(value));
}

bool TCustomQvEdit::Validate() {
  if (!ValueControl::Validate()) return false;
  SetFormatText(Text());
  return true;
}

bool TCustomQvEdit::IsModified() const {
  if (!ValueControl::IsModified()) return false;
  // Validate may reformat the text after it was saved, so numbers are compared by value; a text
  // that no longer reads as a number counts as modified.
  if (Kind() == heString || !SavedValue()) return true;
  const std::optional<Real> value = format_.Read(Text());
  return !value || value != format_.Read(*SavedValue());
}

bool TCustomQvEdit::CheckValue() {
  const Complaint complaint = CheckText(Text());
  if (complaint) ShowMsgBox(AsWidget(), Caption + *complaint, "提示信息", kBoxNotice);
  return !complaint;
}

Complaint TCustomQvEdit::CheckText(const std::string& text) const {
  if (IsBlank(text) && !AllowEmpty) return "不能为空！";
  // A blank text that is allowed skips the kind's own check but still goes through those below.
  Complaint complaint = IsBlank(text) ? std::nullopt : format_.Check(text, UnitCaption);
  if (!complaint && !AllowSQLWord) complaint = CheckSqlWord(text);
  if (!complaint && SwitchIsOn("V58-SYS-63220")) complaint = CheckQuote(text);
  if (!complaint && SwitchIsOn("V58-SYS-63518") && Tag < 10000) complaint = CheckFirstChar(text);
  return complaint ? complaint : CheckLength(Trim(text));
}

Complaint TCustomQvEdit::CheckLength(std::string_view text) const {
  const auto length = Kind() == heString ? std::ssize(text) : std::ssize(RemoveComma(text));
  // Lets an optional edit stay empty even when min_length_ is above 0.
  if (length == 0 && AllowEmpty) return std::nullopt;
  if (length >= min_length_ && (MaxLength == 0 || length <= MaxLength)) return std::nullopt;
  const bool has_range = MaxLength > 0 && MaxLength != min_length_;
  return StrCat("长度应该为", min_length_, has_range ? StrCat('~', MaxLength) : "", "位!");
}

void TCustomQvEdit::Reject() {
  ValueControl::Reject();
  SelectAll();
}

void TCustomQvEdit::DoEnter() {
  if (ZEditMode() != emNormal) {
    if (!ValidateEarlierControls(*this, true, true)) return;
    if (CommaUsed() && format_.IsNumber()) {
      // Separators are taken out for editing; the next successful Validate puts them back.
      SetText(RemoveComma(Text()));
      SelectAll();
    }
    if (EnterColorUsed) SetColor(EnterColor);
    UpdateBigNumber();
  }
  if (OnEnter) OnEnter();
}

bool TCustomQvEdit::DoExit() {
  HideBigNumber();
  // Unlike in Control::DoExit, OnExit waits until validation has passed, so a refused exit does
  // not raise it and leaves the colour alone.
  if (ZEditMode() == emNormal && !Validate()) return false;
  if (EnterColorUsed) SetColor(ExitColor);
  if (OnExit) OnExit();
  return true;
}

void TCustomQvEdit::KeyPress(std::string& character) {
  if (format_.IsNumber()) {
    FixNumericPrec();
    character = FilterCharacter(format_, TextAroundSelection(), character);
  }
  ValueControl::KeyPress(character);
  AdvanceOnEnter(character);
  if (RestoreOnEscape(character)) character.clear();
  // Backspace and other control characters must skip Fitting, or a full edit would refuse them.
  // The unsigned cast keeps GBK lead bytes, negative where char is signed, from passing for
  // control characters.
  const bool is_text = !character.empty() && static_cast<unsigned char>(character[0]) >= ' ';
  if (is_text) character = InCharCase(Fitting(character));
}

void TCustomQvEdit::Paste(std::string_view clipboard) {
  if (IsReadOnly() || clipboard.empty()) return;
  FixNumericPrec();
  // Plain text is cut at its first line break and at MaxLength, while a number goes in whole or
  // not at all.
  if (!format_.IsNumber()) {
    ReplaceSelection(InCharCase(Fitting(clipboard.substr(0, clipboard.find_first_of("\r\n")))));
  } else if (AcceptsPaste(format_, TextAroundSelection(), clipboard)) {
    ReplaceSelection(std::string(clipboard));
  }
}

std::string TCustomQvEdit::InCharCase(std::string_view text) const {
  return CharCase == ecUpperCase ? ToUpper(text) : CharCase == ecLowerCase ? ToLower(text) : std::string(text);
}

std::string_view TCustomQvEdit::Fitting(std::string_view inserted) const {
  if (MaxLength <= 0) return inserted;
  // The selection is about to be replaced, so its bytes count as free: abcd with cd selected and
  // MaxLength 6 leaves room for 4.
  const auto room = MaxLength - std::ssize(TextAroundSelection().With(""));
  return room > 0 ? LeadingChars(inserted, room) : std::string_view();
}

bool TCustomQvEdit::StepValue(Direction direction) {
  if (!(DifferUnit > 0) || !format_.IsNumber()) return false;
  // A read-only edit keeps its value yet still moves the caret and returns true.
  if (!IsReadOnly()) {
    const Real up = GetAsFloat() + DifferUnit;
    const Real down = GetAsFloat() - DifferUnit;
    // A step past a bound lands on it: 95 plus 10 with Max 100 gives 100.
    if (direction == Direction::kForward) SetAsFloat(FloatLessEqual(up, Max()) ? up : Max());
    if (direction == Direction::kBackward) SetAsFloat(FloatGreaterEqual(down, Min()) ? down : Min());
  }
  MoveCaretToEnd();
  return true;
}

void TCustomQvEdit::UpdateBigNumber() {
  if (!ShowBigNumber || !format_.IsNumber() || Text().empty()) return HideBigNumber();
  PopUpBigNumber(NumToChineseCapital(RemoveComma(Text())));
}

}  // namespace reentrust
