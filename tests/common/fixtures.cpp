/*
 * Supplies the tests with temporary folders, files, environment variables and a locale that are
 * cleaned up by destructors, along with helpers for reading files, waiting and catching errors.
 * Cleanup of files ignores errors, since an exception leaving a destructor would end the program.
 */
#include "tests/common/fixtures.h"

#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/gbk.h"
#include "support/delay.h"
#include "support/text.h"

namespace reentrust::test {
namespace {

// An empty value removes the variable.
void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  value.empty() ? unsetenv(name) : setenv(name, value.c_str(), 1);
#endif
}

}  // namespace

TempFolder::TempFolder() {
  // create_directory returns false for a folder that already exists, so a name in use leads to
  // another try and the folder is new.
  do {
    path_ = std::filesystem::temp_directory_path() / StrCat("reentrust-test-", std::random_device()());
  } while (!std::filesystem::create_directory(path_));
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ScopedFile::ScopedFile(std::filesystem::path path, std::string_view contents) : path_(std::move(path)) {
  SetFileContents(path_, contents);
}

ScopedFile::~ScopedFile() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : name_(name) { SetVariable(name, value); }

ScopedVariable::~ScopedVariable() { SetVariable(name_, ""); }

#ifndef _WIN32
ChineseUtf8Locale::ChineseUtf8Locale() {
  constexpr const char* kName = "zh_CN.UTF-8";
  active_ = std::setlocale(LC_ALL, kName) != nullptr;
  if (active_) return;
  const std::string made = (folder_ / kName).string();
  if (std::system(StrCat("localedef -i zh_CN -f UTF-8 '", made, "' >/dev/null 2>&1").c_str()) != 0) return;
  // LOCPATH must be set before the second setlocale, which looks there for the locale just made.
  path_.emplace("LOCPATH", folder_.path().string());
  active_ = std::setlocale(LC_ALL, kName) != nullptr;
}

// This runs before the members are destroyed, so the process has left the locale by the time its
// folder is removed.
ChineseUtf8Locale::~ChineseUtf8Locale() { std::setlocale(LC_ALL, "C"); }
#endif

// Bytes that are not valid GBK do not come back unchanged from the trip through UTF-8.
bool IsGbk(std::string_view text) { return platform::Utf8ToGbk(platform::GbkToUtf8(text)) == text; }

std::string FileContents(const std::filesystem::path& path) {
  std::ostringstream contents;
  // A file that cannot be opened supplies no characters, so the result stays empty.
  contents << std::ifstream(path, std::ios::binary).rdbuf();
  return contents.str();
}

void SetFileContents(const std::filesystem::path& path, std::string_view contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

std::string ContentsOfFilesNamed(const std::filesystem::path& folder, std::string_view part) {
  std::string contents;
  std::error_code no_folder;
  // With the error code, a missing folder gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, no_folder)) {
    if (Contains(platform::PathToGbk(entry.path().filename()), part)) contents += FileContents(entry);
  }
  return contents;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the deadline, so it is tried at least once even with a limit of
  // zero.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Delay(std::chrono::milliseconds(5));
  }
  return true;
}

std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "(no error)";
}

}  // namespace reentrust::test
