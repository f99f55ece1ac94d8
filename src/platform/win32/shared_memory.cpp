// The blocks are file mappings. One is a whole number of pages long, with zeros after its contents.
#include "platform/shared_memory.h"

#include <algorithm>

#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace reentrust::platform {
namespace {

using View = Owned<void*, UnmapViewOfFile>;

View Map(const KernelHandle& mapping, DWORD access) {
  return View(Checked(MapViewOfFile(mapping.get(), access, 0, 0, 0), "MapViewOfFile"));
}

}  // namespace

SharedBlock::SharedBlock(const std::string& name, std::string_view contents) {
  const std::wstring wide_name = GbkToWide(name);
  const HANDLE handle =
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, contents.size() + 1, wide_name.c_str());
  KernelHandle mapping(handle);
  // One that exists is somebody else's, and a block may hold a database password.
  Checked(handle && GetLastError() != ERROR_ALREADY_EXISTS, "CreateFileMapping");
  std::ranges::copy(contents, static_cast<char*>(Map(mapping, FILE_MAP_WRITE).get()));
  handle_ = reinterpret_cast<std::intptr_t>(mapping.release());
}

SharedBlock::~SharedBlock() { CloseHandle(reinterpret_cast<HANDLE>(handle_)); }

std::optional<std::string> ReadSharedBlock(const std::string& name, std::size_t limit) {
  const std::wstring wide_name = GbkToWide(name);
  const KernelHandle mapping(OpenFileMappingW(FILE_MAP_READ, FALSE, wide_name.c_str()));
  if (!mapping && GetLastError() == ERROR_FILE_NOT_FOUND) return std::nullopt;
  Checked(mapping.get(), "OpenFileMapping");
  const View view = Map(mapping, FILE_MAP_READ);
  MEMORY_BASIC_INFORMATION region{};
  Checked(VirtualQuery(view.get(), &region, sizeof region), "VirtualQuery");
  return std::string(static_cast<const char*>(view.get()), std::min<std::size_t>(limit, region.RegionSize));
}

}  // namespace reentrust::platform
