#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/rules/big_number.h"
#include "ui/rules/control.h"
#include "ui/rules/edit_filter.h"

namespace reentrust {

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// The validating edit, short of the widget that shows it. Lengths count GBK bytes.
class TCustomQvEdit : public ValueControl {
 public:
  std::string Caption{EditKindNames[heString]};  // begins every message
  std::string UnitCaption;                       // follows a bound in a message
  TEditCharCase CharCase = ecNormal;             // for what is typed, pasted or set from now on
  bool AllowEmpty = true;
  bool AllowSQLWord = true;
  int MaxLength = 0;  // 0 for no limit
  int Tag = 0;        // from 10000 up, the first character is never checked

  bool EnterColorUsed = false;
  std::optional<Rgb> EnterColor;  // nothing stands for the usual background
  std::optional<Rgb> ExitColor;

  double DifferUnit = 0;  // the step of the Left and Right keys
  bool ShowBigNumber = false;
  TBigNumPos BigNumPos = poDown;

  // A new kind starts with the default range and lengths, and hides no password.
  TQvEditKind Kind() const { return format_.kind; }
  void SetKind(TQvEditKind kind);

  // A bound is brought to the kind's precision and stops at the other bound. heString ignores both.
  Real Min() const { return format_.min.value; }
  Real Max() const { return format_.max.value; }
  void SetMin(Real bound);
  void SetMax(Real bound);

  // Whether the bound itself is allowed. heExpandCurrency and heString ignore both.
  bool MinAllow() const { return format_.min.allowed; }
  bool MaxAllow() const { return format_.max.allowed; }
  void SetMinAllow(bool allowed) { SetAllowed(format_.min, allowed); }
  void SetMaxAllow(bool allowed) { SetAllowed(format_.max, allowed); }

  // Only heNumeric takes it, and only where MaxLength leaves room.
  int NumericPrec() const { return format_.numeric_prec; }
  void SetNumericPrec(int decimals);

  int MinLength() const { return min_length_; }
  void SetMinLength(int length);

  bool CommaUsed() const { return format_.comma_used; }
  void SetCommaUsed(bool used) { format_.comma_used = used; }

  std::string Text() const;
  void SetText(const std::string& text);
  void Clear();
  virtual void SelectAll() = 0;

  // 0 when the text is no number.
  std::int64_t GetAsInteger() const;
  Real GetAsFloat() const { return format_.Read(Text()).value_or(0); }

  // These add the thousands separators where they are in use.
  void SetAsInteger(std::int32_t value);
  void SetAsFloat(Real value);
  void SetFormatText(std::string_view text) { SetText(format_.Display(text)); }

  bool Validate() override;
  bool IsModified() const override;
  void DoEnter() override;
  bool DoExit() override;

  // The toolkit passes on typed characters, the clipboard's text and key releases.
  void KeyPress(std::string& character) override;
  void Paste(std::string_view clipboard);
  void UpdateBigNumber();

  // For the Right and Left keys. False when this edit does not step.
  bool StepValue(Direction direction);

 protected:
  // The widget's side.
  virtual EditText TextAroundSelection() const = 0;
  virtual void ReplaceText(const std::string& text) = 0;
  virtual void ReplaceSelection(const std::string& text) = 0;
  virtual void MoveCaretToEnd() = 0;
  virtual bool IsReadOnly() const = 0;
  virtual void ClearPasswordChar() = 0;
  virtual void SetColor(std::optional<Rgb> color) = 0;
  virtual void PopUpBigNumber(const std::string& caption) = 0;
  virtual void HideBigNumber() = 0;

 private:
  std::string Value() const override { return Text(); }
  void RestoreValue(const std::string& value) override { SetText(value); }
  bool CheckValue() override;
  void Reject() override;

  void SetAllowed(Bound& bound, bool allowed);
  Complaint CheckText(const std::string& text) const;
  Complaint CheckLength(std::string_view text) const;

  std::string InCharCase(std::string_view text) const;

  // The whole characters at the start of `inserted` that fit in place of the selection.
  std::string_view Fitting(std::string_view inserted) const;

  // An amount that is typed, pasted or set leaves its decimals in NumericPrec.
  void FixNumericPrec() { format_.numeric_prec = format_.Decimals(); }

  EditFormat format_;
  int min_length_ = 0;
};

}  // namespace reentrust
