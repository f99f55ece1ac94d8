#include "support/custom_ini_file.h"

#include "support/hex.h"
#include "support/text.h"

namespace reentrust {
namespace {

std::string DateTimePattern() { return StrCat(CurrentDateFormats().short_date, ' ', CurrentDateFormats().long_time); }

}  // namespace

std::int32_t TCustomIniFile::ReadInteger(Name section, Name key, std::int32_t fallback) {
  return ParseInt32(ReadString(section, key, "")).value_or(fallback);
}

bool TCustomIniFile::ReadBool(Name section, Name key, bool fallback) {
  return ReadInteger(section, key, fallback) != 0;
}

double TCustomIniFile::ReadFloat(Name section, Name key, double fallback) {
  return ParseDouble(ReadString(section, key, "")).value_or(fallback);
}

DateTime TCustomIniFile::ReadDate(Name section, Name key, const DateTime& fallback) {
  return ParseDateTime(CurrentDateFormats().short_date, ReadString(section, key, "")).value_or(fallback);
}

DateTime TCustomIniFile::ReadTime(Name section, Name key, const DateTime& fallback) {
  return ParseDateTime(CurrentDateFormats().long_time, ReadString(section, key, "")).value_or(fallback);
}

DateTime TCustomIniFile::ReadDateTime(Name section, Name key, const DateTime& fallback) {
  return ParseDateTime(DateTimePattern(), ReadString(section, key, "")).value_or(fallback);
}

std::string TCustomIniFile::ReadBinaryStream(Name section, Name key) {
  return FromHex(ReadString(section, key, "")).value_or("");
}

void TCustomIniFile::WriteInteger(Name section, Name key, std::int32_t value) {
  WriteString(section, key, StrCat(value));
}

void TCustomIniFile::WriteBool(Name section, Name key, bool value) { WriteInteger(section, key, value); }

void TCustomIniFile::WriteFloat(Name section, Name key, double value) { WriteString(section, key, StrCat(value)); }

void TCustomIniFile::WriteDate(Name section, Name key, const DateTime& value) {
  WriteString(section, key, FormatDateTime(CurrentDateFormats().short_date, value));
}

void TCustomIniFile::WriteTime(Name section, Name key, const DateTime& value) {
  WriteString(section, key, FormatDateTime(CurrentDateFormats().long_time, value));
}

void TCustomIniFile::WriteDateTime(Name section, Name key, const DateTime& value) {
  WriteString(section, key, FormatDateTime(DateTimePattern(), value));
}

void TCustomIniFile::WriteBinaryStream(Name section, Name key, std::string_view bytes) {
  WriteString(section, key, ToHex(bytes));
}

}  // namespace reentrust
