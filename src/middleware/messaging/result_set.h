// The messaging library's result sets, turned into the module's own packets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "middleware/biz_packet/packer.h"
#include "reentrust/messaging_sdk.h"

namespace reentrust {

// The kind, in upper case, of the first column of that name.
std::optional<BizType> KindOfColumn(IZ4ResultSet& reader, std::string_view name);

// A sectioned SOH packet with all rows; empty without columns. An SOH in a name or a value becomes a blank, since it
// would shift every item after it.
std::string ResultSetToPackText(IZ4UnPacker& reader);

// Writes a whole packet with all rows. A column that holds no number becomes a text field.
void ResultSetToBizPacket(IZ4UnPacker& reader, TBiz2Packer& writer);

}  // namespace reentrust
