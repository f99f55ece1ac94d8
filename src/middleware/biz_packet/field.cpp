#include "middleware/biz_packet/field.h"

#include <cmath>

#include "support/soh_packet.h"
#include "support/text.h"

namespace reentrust {

std::string TBizField::AsString() const {
  if (const auto* text = std::get_if<std::string>(&value_)) return *text;
  if (const auto* integer = std::get_if<std::int64_t>(&value_)) return StrCat(*integer);
  if (const auto* number = std::get_if<double>(&value_)) return StrCat(*number);
  if (const auto* bytes = std::get_if<BizBytes>(&value_)) return {bytes->begin(), bytes->end()};
  return "";
}

double TBizField::AsFloat() const {
  if (const auto* number = std::get_if<double>(&value_)) return std::isfinite(*number) ? *number : 0;
  return ParseDouble(Trim(AsString())).value_or(0);
}

std::int32_t TBizField::AsInteger() const { return TField(AsString()).AsInteger(); }

}  // namespace reentrust
