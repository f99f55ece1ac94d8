#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace reentrust::platform {

// Gives a file new contents in one step: a reader, also after a crash, finds all of the old or all of the new. An
// existing file keeps its permissions; a new one is its owner's alone. Throws std::system_error.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

// A file kept open for appending, which others may read, write, move and delete meanwhile. One thread at a time. Each
// operation throws std::system_error.
class AppendFile {
 public:
  // Opens the file, and creates it when there is none. The name of a file that it creates outlasts a power cut once
  // the file's first Sync has returned.
  explicit AppendFile(const std::filesystem::path& path);
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Writes every byte at the end.
  void Append(std::string_view bytes);

  // Returns once what was appended is on the disk.
  void Sync();

  // Whether the path still leads to this file: it has not been deleted, moved or replaced since it was opened.
  bool IsAt(const std::filesystem::path& path) const;

  std::uint64_t Size() const;

 private:
  std::intptr_t handle_;
  std::filesystem::path new_entry_in_;  // the folder of a file just created, until it is synced
};

// Returns once the folder's entries are on the disk.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace reentrust::platform
