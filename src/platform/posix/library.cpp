/*
 * Wraps the dynamic loader: a file beside the executable is preferred to the system's search, and
 * the handle from dlopen serves symbol lookups until Unload closes it.
 */
#include "platform/library.h"

#include <dlfcn.h>

#include "platform/gbk.h"
#include "platform/process.h"

namespace reentrust::platform {
namespace {

// Replaces an extension that the name already has: "abc" and "abc.dll" both give "abc.so".
std::filesystem::path FileName(std::string_view name) { return GbkToPath(name).replace_extension(".so"); }

}  // namespace

std::optional<Library> Library::Load(std::string_view name) {
  const std::filesystem::path file = LiesBesideExecutable(name) ? ExecutableFolder() / FileName(name) : FileName(name);
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  return handle ? std::optional(Library(handle)) : std::nullopt;
}

bool Library::LiesBesideExecutable(std::string_view name) {
  std::error_code error;
  return std::filesystem::exists(ExecutableFolder() / FileName(name), error);
}

std::optional<Library> Library::Executable() {
  void* handle = dlopen(nullptr, RTLD_NOW);
  return handle ? std::optional(Library(handle)) : std::nullopt;
}

void Library::Unload() && { dlclose(handle_); }

void* Library::FindSymbol(const char* name) const { return dlsym(handle_, name); }

// RTLD_NOLOAD finds the copy already loaded, and RTLD_NODELETE keeps it mapped whatever dlclose
// calls follow.
void PinThisModule() { dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE); }

}  // namespace reentrust::platform
