// Small things that tests of every layer need.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace reentrust::test {

// A new empty folder, removed with all that it holds.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A file that exists while this object does.
class ScopedFile {
 public:
  ScopedFile(std::filesystem::path path, std::string_view contents);
  ~ScopedFile();
  ScopedFile(const ScopedFile&) = delete;
  ScopedFile& operator=(const ScopedFile&) = delete;

 private:
  std::filesystem::path path_;
};

// An environment variable that is set while this object exists.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
};

#ifndef _WIN32
// The process under zh_CN.UTF-8, as a host has it on a Chinese desktop once it has called setlocale, and under "C"
// again at the end. The system's locale, or else one made for the test; none where neither can be had.
class ChineseUtf8Locale {
 public:
  ChineseUtf8Locale();
  ~ChineseUtf8Locale();
  ChineseUtf8Locale(const ChineseUtf8Locale&) = delete;
  ChineseUtf8Locale& operator=(const ChineseUtf8Locale&) = delete;

  bool active() const { return active_; }

 private:
  TempFolder folder_;
  std::optional<ScopedVariable> path_;
  bool active_ = false;
};
#endif

// Whether `iconv -f gbk` reads the text to its end.
bool IsGbk(std::string_view text);

// Empty when there is no such file.
std::string FileContents(const std::filesystem::path& path);
void SetFileContents(const std::filesystem::path& path, std::string_view contents);

// The contents of all files in `folder` whose names hold `part`.
std::string ContentsOfFilesNamed(const std::filesystem::path& folder, std::string_view part);

// Serves the thread's window messages until `condition` holds. The limit only keeps a broken test from hanging.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition,
                             std::chrono::seconds limit = std::chrono::seconds(60));

// The text of the exception that `action` throws, or "(no error)".
std::string ErrorOf(const std::function<void()>& action);

}  // namespace reentrust::test
