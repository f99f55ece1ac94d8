// The settings dialog short of its widgets: what lies where, and what its buttons do.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/settings.h"
#include "ui/rules/custom_edit.h"
#include "ui/rules/geometry.h"

namespace reentrust {

struct CaptionedPlace {
  std::string_view caption;
  Rect place;
};

// A label, an integer edit and its up-down buttons. Places are relative to the group; every range starts at 1.
struct SettingRow {
  std::size_t group;
  std::string_view name;
  bool captions_edit;  // whether the edit's own messages begin with the name
  int label_top;
  int edit_left;
  int edit_top;
  std::int32_t up_down_max;
  std::int32_t accepted_max;

  std::string Label() const { return std::string(name) + "："; }
  Rect LabelPlace() const { return {16, label_top, edit_left - 16, kDialogFontHeight}; }
  Rect EditPlace() const { return {edit_left, edit_top, 121, 20}; }
  Rect UpDownPlace() const { return {edit_left + 121, edit_top, 16, 20}; }
};

inline constexpr std::string_view kSettingsCaption = "配置界面";
inline constexpr Size kSettingsClient = {377, 304};

// The tab order is: the rows, save, cancel.
inline constexpr std::array<CaptionedPlace, 2> kSettingGroups = {{
    {"线程数配置", {8, 8, 361, 129}},
    {"其他配置", {8, 142, 361, 123}},
}};
inline constexpr CaptionedPlace kSaveButton = {"保存", {214, 274, 75, 25}};
inline constexpr CaptionedPlace kCancelButton = {"取消", {295, 274, 75, 25}};

// In the order of SettingValues.
inline constexpr std::array<SettingRow, SettingValues().size()> kSettingRows = {{
    {0, "撤补篮子委托查询线程数", true, 20, 166, 16, 10, 10},
    {0, "撤补套利委托查询线程数", true, 44, 166, 41, 10, 10},
    {0, "撤补篮子委托处理线程数", true, 69, 166, 66, 10, 10},
    {0, "撤补套利委托处理线程数", true, 94, 166, 91, 10, 10},
    {1, "无消息查询数据库间隔（秒）", false, 20, 189, 16, 1000, 100},
    {1, "一次查询数据库数据最大条数", false, 44, 189, 41, 1000, 1000},
    {1, "篮子委托服务调用最大笔数", false, 68, 189, 66, 1000, 1000},
    {1, "调用服务失败重复调用次数", false, 92, 189, 91, 20, 20},
}};

class SettingsForm {
 public:
  // Loads the settings, and throws when that fails.
  SettingsForm() { LoadConfig(); }

  // Makes `edit` the one of a row. Every row needs one before the calls below, and it must outlive them.
  void Attach(std::size_t row, TCustomQvEdit& edit);

  // Loads the settings again and fills the edits. After a failure, which the operator is told, they show the values in
  // force. A value shows as it is, also outside the row's ranges, so that only the operator changes it.
  void FormShow();

  // For a row's up-down buttons: `step` is 1 or -1. They step from the nearest value of their range, and stay in it.
  void Step(std::size_t row, int step);

  // True when the values are stored and the dialog may close. Otherwise the operator has been told why, and the first
  // value out of range is back at its stored one and has the focus, selected so that a correction replaces it.
  bool Save();

 private:
  void Show(std::size_t row, std::int64_t value);
  bool Attempt(const std::function<void()>& action);

  std::array<TCustomQvEdit*, kSettingRows.size()> edits_{};
};

}  // namespace reentrust
