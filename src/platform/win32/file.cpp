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

}  // namespace reentrust::platform
