#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/date_text.h"

namespace reentrust {

// Values by section and key, wherever they are kept. A typed read gives the default for a text of another type.
class TCustomIniFile {
 public:
  using Name = std::string_view;

  virtual ~TCustomIniFile() = default;

  virtual std::string ReadString(Name section, Name key, std::string_view fallback) = 0;
  virtual void WriteString(Name section, Name key, std::string_view value) = 0;
  virtual std::vector<std::string> ReadSection(Name section) = 0;  // the keys
  virtual std::vector<std::string> ReadSections() = 0;
  virtual std::vector<std::string> ReadSectionValues(Name section) = 0;  // "key=value"
  virtual void EraseSection(Name section) = 0;
  virtual void DeleteKey(Name section, Name key) = 0;

  // Every change is stored at once, so there is nothing left to do.
  void UpdateFile() {}

  std::int32_t ReadInteger(Name section, Name key, std::int32_t fallback);
  bool ReadBool(Name section, Name key, bool fallback);
  double ReadFloat(Name section, Name key, double fallback);
  DateTime ReadDate(Name section, Name key, const DateTime& fallback);
  DateTime ReadTime(Name section, Name key, const DateTime& fallback);
  DateTime ReadDateTime(Name section, Name key, const DateTime& fallback);
  std::string ReadBinaryStream(Name section, Name key);  // stored as hexadecimal digits; empty by default

  void WriteInteger(Name section, Name key, std::int32_t value);
  void WriteBool(Name section, Name key, bool value);
  void WriteFloat(Name section, Name key, double value);
  void WriteDate(Name section, Name key, const DateTime& value);
  void WriteTime(Name section, Name key, const DateTime& value);
  void WriteDateTime(Name section, Name key, const DateTime& value);
  void WriteBinaryStream(Name section, Name key, std::string_view bytes);
};

}  // namespace reentrust
