/*
 * Keeps registry values as files below a temporary folder that XDG_CONFIG_HOME names while the
 * object lives.
 */
#include <algorithm>

#include "platform/gbk.h"
#include "tests/common/fixtures.h"
#include "tests/common/scratch_registry.h"

namespace reentrust::test {

struct ScratchRegistry::Place {
  TempFolder folder;
  // Reads folder, so folder must be declared first; destruction runs in reverse and ends the
  // variable before the folder goes.
  ScopedVariable variable{"XDG_CONFIG_HOME", folder.path()};
};

ScratchRegistry::ScratchRegistry() : place_(std::make_unique<Place>()) {}

ScratchRegistry::~ScratchRegistry() = default;

void ScratchRegistry::Set(const std::string& key, const std::string& name, std::string_view text) {
  std::string folder = place_->folder / "reentrust/registry" / key;
  std::ranges::replace(folder, '\\', '/');
  std::filesystem::create_directories(folder);
  SetFileContents(folder + '/' + name, platform::GbkToUtf8(text));
}

}  // namespace reentrust::test
