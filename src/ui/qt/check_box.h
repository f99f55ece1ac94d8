#pragma once

#include <QCheckBox>

#include "ui/qt/pack_widget.h"

namespace reentrust {

// Asks OnValidate when its state differs from the one last accepted. It shows no message of its own.
class TQvCheckBox : public PackWidget<QCheckBox, ValueControl> {
 public:
  using PackWidget::PackWidget;

  // Forgets the accepted state in every mode.
  void ResetValid() override;

  void KeyPress(std::string& character) override;

 protected:
  void KeyDown(int& key, Qt::KeyboardModifiers modifiers) override;

 private:
  std::string Value() const override;
  void RestoreValue(const std::string& value) override;
  void Reject() override;
};

}  // namespace reentrust
