// The host's security settings, from the exports of its executable. Any thread may call these. Each throws when its
// export is missing.
#pragma once

#include <string>

namespace reentrust {

std::string QuerySecurityLevel();
std::string QueryCertFile();
std::string QueryCertPass();

}  // namespace reentrust
