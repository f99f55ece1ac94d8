// Every statement of the engine, in Oracle SQL. A text from a row enters one only bound or quoted.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "database/value.h"
#include "engine/model/entrust_data.h"

namespace reentrust::sql {

extern const std::string_view kStockTypes;
extern const std::string_view kEntrustDirections;
extern const std::string_view kStockInfo;

struct PendingFilter {
  std::int32_t limit;
  bool without_qlx_trade;  // leaves out the assets that c_qlx_trade marks
};

// The waiting rows with their cancelled orders, the oldest cancellation first.
std::string PendingOrders(const PendingFilter& filter);
std::string PendingCombinations(const PendingFilter& filter);

std::string LegsOf(std::int32_t batch_serial_no);

// The rows' numbers with commas between them, for the statements below that take `serial_nos`.
std::string SerialNos(std::span<const TEntrustData* const> rows);

// From '6' to '7'. `serial_nos` are decimal numbers with commas between them.
std::string ClaimOne(std::int32_t serial_no);
std::string ClaimList(std::string_view serial_nos);

// From '7' to '7': counts the rows that are still claimed.
std::string ConfirmClaim(std::string_view serial_nos);

// From '7' back to '6', for rows that this task claimed and did not send.
std::string GiveBack(std::string_view serial_nos);

// From '7' to the row's status, with its new serial number.
std::string WriteOutcome(const TEntrustData& row, std::string_view ending = " ");

// What the table holds of these rows: the number, the status and the new serial number.
std::string ReadOutcomes(std::string_view serial_nos);

// Takes the row's cancelled amount off the futures pre-entrusts that it came from.
extern const std::string_view kReleasePreentrusts;
db::Parameters ReleasePreentrustsParameters(const TEntrustData& row);

// Each of the statements ends with kEndOfStatement. Together they take kBlockSize bytes at most.
inline constexpr std::size_t kBlockSize = 3800;
inline constexpr std::string_view kEndOfStatement = "; ";
std::string Block(std::string_view statements);

}  // namespace reentrust::sql
