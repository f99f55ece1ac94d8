#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "database/connection.h"
#include "support/ini_file.h"

namespace reentrust {

// One task's settings in table TSYSCONFIGURE. What the table lacks is read from the ini file and copied into the table;
// values are written to the table only. Names ignore case, except in EraseSection and DeleteKey. A database failure is
// thrown with its statement. An object has a connection of its own, and belongs to one thread.
class TTranConfig final : public TCustomIniFile {
 public:
  // Throws unless `task_no` is above 0.
  TTranConfig(const std::filesystem::path& file_name, std::int32_t task_no, std::string connection_string);

  std::string ReadString(Name section, Name key, std::string_view fallback) override;
  void WriteString(Name section, Name key, std::string_view value) override;
  std::vector<std::string> ReadSection(Name section) override;
  std::vector<std::string> ReadSections() override;  // a section comes once for each of its keys
  std::vector<std::string> ReadSectionValues(Name section) override;
  void EraseSection(Name section) override;
  void DeleteKey(Name section, Name key) override;

  // The table keeps what `writes` does through this object only if it returns.
  void AllOrNothing(const std::function<void()>& writes);

  // For a thread that watches its calls.
  const db::Connection& connection() const { return connection_; }

 private:
  std::string Where(std::string_view conditions) const;
  std::vector<std::string> Select(std::string_view columns, std::string_view conditions);
  std::int64_t Execute(const std::string& sql);
  void Insert(Name section, Name key, std::string_view value);

  std::string task_no_;
  db::Connection connection_;
  std::optional<TIniFile> file_;
};

}  // namespace reentrust
