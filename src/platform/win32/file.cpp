#include "platform/file.h"

#include <string>
#include <vector>

#include "platform/win32/handle.h"

namespace reentrust::platform {
namespace {

// Who may do what with an existing file, as a security descriptor.
std::vector<std::byte> PermissionsOf(const std::filesystem::path& path) {
  DWORD size = 0;
  GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
  std::vector<std::byte> descriptor(size);
  Checked(GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size, &size), "GetFileSecurity");
  return descriptor;
}

Owned<PSECURITY_DESCRIPTOR, LocalFree> OwnerOnly() {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  Checked(
      ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;OW)", SDDL_REVISION_1, &descriptor, nullptr),
      "ConvertStringSecurityDescriptor");
  return Owned<PSECURITY_DESCRIPTOR, LocalFree>(descriptor);
}

void WriteNewFile(const std::filesystem::path& path, std::string_view contents, PSECURITY_DESCRIPTOR permissions) {
  SECURITY_ATTRIBUTES attributes{sizeof attributes, permissions, FALSE};
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW, 0, nullptr);
  Checked(handle != INVALID_HANDLE_VALUE, "CreateFile");
  const KernelHandle file(handle);
  DWORD written = 0;
  Checked(WriteFile(handle, contents.data(), contents.size(), &written, nullptr), "WriteFile");
  Checked(FlushFileBuffers(handle), "FlushFileBuffers");
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  std::filesystem::path temporary = path;
  temporary += L'.' + std::to_wstring(GetCurrentThreadId());
  try {
    WriteNewFile(temporary, contents, exists(path) ? PermissionsOf(path).data() : OwnerOnly().get());
    Checked(MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH),
            "MoveFileEx");
  } catch (...) {
    DeleteFileW(temporary.c_str());
    throw;
  }
}

namespace {

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

BY_HANDLE_FILE_INFORMATION InformationOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  Checked(GetFileInformationByHandle(file, &information), "GetFileInformationByHandle");
  return information;
}

}  // namespace

// Deleting and moving are shared too, so that a file in use can be cleared away as on Linux.
AppendFile::AppendFile(const std::filesystem::path& path) {
  const HANDLE file =
      CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  Checked(file != INVALID_HANDLE_VALUE, "CreateFile");
  handle_ = reinterpret_cast<std::intptr_t>(file);
}

AppendFile::~AppendFile() { CloseHandle(Native(handle_)); }

void AppendFile::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    Checked(WriteFile(Native(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr), "WriteFile");
    bytes.remove_prefix(written);
  }
}

// NTFS keeps a new file's entry in its journal, which FlushFileBuffers commits with the file.
void AppendFile::Sync() { Checked(FlushFileBuffers(Native(handle_)), "FlushFileBuffers"); }

bool AppendFile::IsAt(const std::filesystem::path& path) const {
  const HANDLE named = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  const KernelHandle closing(named);
  const BY_HANDLE_FILE_INFORMATION open = InformationOf(Native(handle_)), there = InformationOf(named);
  return open.dwVolumeSerialNumber == there.dwVolumeSerialNumber && open.nFileIndexHigh == there.nFileIndexHigh &&
         open.nFileIndexLow == there.nFileIndexLow;
}

std::uint64_t AppendFile::Size() const {
  LARGE_INTEGER size{};
  Checked(GetFileSizeEx(Native(handle_), &size), "GetFileSizeEx");
  return static_cast<std::uint64_t>(size.QuadPart);
}

void SyncFolder(const std::filesystem::path&) {}

}  // namespace reentrust::platform
