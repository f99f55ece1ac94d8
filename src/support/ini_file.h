#pragma once

#include <filesystem>

#include "support/custom_ini_file.h"

namespace reentrust {

// An ini file in GBK. Names ignore case, and a missing file reads as an empty one. Every operation goes to the disk, so
// threads need not share an object. A change replaces the file in one step and leaves its other lines as they are; it
// throws when it cannot.
class TIniFile final : public TCustomIniFile {
 public:
  explicit TIniFile(std::filesystem::path path) : path_(std::move(path)) {}

  std::string ReadString(Name section, Name key, std::string_view fallback) override;
  void WriteString(Name section, Name key, std::string_view value) override;
  std::vector<std::string> ReadSection(Name section) override;
  std::vector<std::string> ReadSections() override;
  std::vector<std::string> ReadSectionValues(Name section) override;
  void EraseSection(Name section) override;
  void DeleteKey(Name section, Name key) override;

 private:
  std::filesystem::path path_;
};

}  // namespace reentrust
