#pragma once

#include <QWidget>

#include "ui/qt/bit_button.h"
#include "ui/qt/check_box.h"
#include "ui/qt/check_list_box.h"
#include "ui/qt/date_time_picker.h"
#include "ui/qt/edit.h"
#include "ui/qt/lists/check_combo.h"
#include "ui/qt/lists/combo_box.h"

namespace reentrust::test {

// Every control of the pack on one form, in tab order.
struct PackForm : QWidget {
  PackForm();

  TQvEdit amount{this};
  TQvCheckBox urgent{this};
  TCustomQvComboBox stock{this};
  TCustomQvComboBox market{this};
  Tqvcheckcombo stocks{this};
  TQvDateTimePicker day{this};
  TQvDateTimePicker time{this};
  TDateTimePickerEx expiry{this};
  TQvCheckListBox markets{this};
  TQvBitBtn ok{this};
};

}  // namespace reentrust::test
