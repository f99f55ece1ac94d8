#include "platform/file.h"

#include <cstring>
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

// The volume and the 128-bit id, or the 64-bit index where the file system has no such id.
FILE_ID_INFO IdentityOf(HANDLE file) {
  FILE_ID_INFO identity{};
  if (GetFileInformationByHandleEx(file, FileIdInfo, &identity, sizeof identity)) return identity;
  BY_HANDLE_FILE_INFORMATION information{};
  Checked(GetFileInformationByHandle(file, &information), "GetFileInformationByHandle");
  identity.VolumeSerialNumber = information.dwVolumeSerialNumber;
  const ULONGLONG index = (ULONGLONG{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
  std::memcpy(identity.FileId.Identifier, &index, sizeof index);
  return identity;
}

bool operator==(const FILE_ID_INFO& one, const FILE_ID_INFO& other) {
  return one.VolumeSerialNumber == other.VolumeSerialNumber &&
         std::memcmp(one.FileId.Identifier, other.FileId.Identifier, sizeof one.FileId.Identifier) == 0;
}

// Deleting and moving are shared too, so that a file in use can be cleared away as on Linux. Writing at the end, where
// each write goes, also lets a cut shorten the file.
HANDLE OpenToAppend(const std::filesystem::path& path, DWORD disposition) {
  return CreateFileW(path.c_str(), FILE_APPEND_DATA | FILE_WRITE_DATA,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool Leads(const std::filesystem::path& path, const FILE_ID_INFO& to) {
  const HANDLE named = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  const KernelHandle closing(named);
  return IdentityOf(named) == to;
}

// Windows locks a range against all reading and writing by other handles: one byte beyond any real end leaves the file
// itself open to all.
OVERLAPPED LockedByte() {
  OVERLAPPED at{};
  at.Offset = 0xFFFFFFFE;
  at.OffsetHigh = 0xFFFFFFFF;
  return at;
}

}  // namespace

AppendFile::AppendFile(const std::filesystem::path& path) {
  const HANDLE file = OpenToAppend(path, OPEN_ALWAYS);
  Checked(file != INVALID_HANDLE_VALUE, "CreateFile");
  handle_ = reinterpret_cast<std::intptr_t>(file);
}

AppendFile::~AppendFile() {
  if (Native(handle_) != INVALID_HANDLE_VALUE) CloseHandle(Native(handle_));
}

void AppendFile::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    OVERLAPPED at_the_end{};
    at_the_end.Offset = at_the_end.OffsetHigh = 0xFFFFFFFF;
    DWORD written = 0;
    Checked(WriteFile(Native(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &written, &at_the_end),
            "WriteFile");
    bytes.remove_prefix(written);
  }
}

void AppendFile::Lock() {
  OVERLAPPED at = LockedByte();
  Checked(LockFileEx(Native(handle_), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at), "LockFileEx");
}

// A handle opened again by IsAt holds no lock, and has none to let go.
void AppendFile::Unlock() noexcept {
  OVERLAPPED at = LockedByte();
  UnlockFileEx(Native(handle_), 0, 1, 0, &at);
}

// NTFS keeps a new file's entry in its journal, which FlushFileBuffers commits with the file: no folder is left over.
std::optional<std::filesystem::path> AppendFile::Sync() {
  Checked(FlushFileBuffers(Native(handle_)), "FlushFileBuffers");
  return std::nullopt;
}

void AppendFile::CutTo(std::uint64_t size) {
  if (Native(handle_) == INVALID_HANDLE_VALUE) return;  // let go by IsAt: gone from its path
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  Checked(SetFileInformationByHandle(Native(handle_), FileEndOfFileInfo, &end, sizeof end),
          "SetFileInformationByHandle");
}

// A deleted file keeps its name until its last handle closes, and Wine tells of no delete that is pending: only letting
// go of the file shows whether its name outlasts that. Writing may then be refused, as to a file made read-only or
// held by one who shares no writing; Leads asks for no access, which neither refuses, and so tells whether the bytes
// are at the path.
bool AppendFile::IsAt(const std::filesystem::path& path) {
  const FILE_ID_INFO open = IdentityOf(Native(handle_));
  if (!Leads(path, open)) return false;
  CloseHandle(Native(handle_));
  const HANDLE again = OpenToAppend(path, OPEN_EXISTING);
  handle_ = reinterpret_cast<std::intptr_t>(again);
  if (again == INVALID_HANDLE_VALUE) return Leads(path, open);
  FILE_ID_INFO reopened{};  // one that cannot be told is let go: it holds no lock, so a cut on it could take another's
  try {
    reopened = IdentityOf(again);
  } catch (const std::system_error&) {
  }
  if (reopened == open) return true;
  CloseHandle(again);
  handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
  return false;
}

std::uint64_t AppendFile::Size() const {
  LARGE_INTEGER size{};
  Checked(GetFileSizeEx(Native(handle_), &size), "GetFileSizeEx");
  return static_cast<std::uint64_t>(size.QuadPart);
}

}  // namespace reentrust::platform
