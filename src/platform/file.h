#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace reentrust::platform {

// Gives a file new contents in one step: a reader, also after a crash, finds all of the old or all of the new. An
// existing file keeps its permissions; a new one is its owner's alone. Throws std::system_error.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

// A file kept open for appending, which others may read, write, move and delete meanwhile. One thread at a time. Each
// operation throws std::system_error.
class AppendFile {
 public:
  // Opens the file, and creates it when there is none.
  explicit AppendFile(const std::filesystem::path& path);
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Writes every byte at the end. When it throws, part of them may have been written.
  void Append(std::string_view bytes);

  // Takes the file's lock, waiting for it, and lets go of it. Every writer that may cut the file holds it from before
  // it measures the file until its bytes are kept or cut, so that a cut takes only bytes of the writer that made it.
  // The lock is advisory and leaves reading and writing open to all; it goes with the file when IsAt lets go of it.
  void Lock();
  void Unlock() noexcept;

  // Returns once what was appended is on the disk. The first Sync after the open also puts the file's name in its
  // folder, and the folder's in the one above, on the disk, whoever made them. A folder that cannot be opened, as one
  // that may be passed but not read, is left to the system: the first Sync returns its path, and throws only when the
  // disk refuses.
  std::optional<std::filesystem::path> Sync();

  // Gives the file this size, dropping what lies beyond it.
  void CutTo(std::uint64_t size);

  // Whether the path still leads to this file: it has not been deleted, moved or replaced since it was opened. On
  // Windows, where a deleted file may keep its name until it is closed, this closes the file and opens the path again;
  // when that finds no file or another, the file is let go: Append throws, and CutTo has nothing left to cut. It is let
  // go too, with true, when the path leads to it but writing is refused, as to a file made read-only meanwhile.
  bool IsAt(const std::filesystem::path& path);

  std::uint64_t Size() const;

 private:
  std::intptr_t handle_;
  std::filesystem::path unsynced_folder_;  // until the first Sync
};

}  // namespace reentrust::platform
