/*
 * Replaces the waiting orders batch by batch until a read finds none. Each batch becomes one list
 * of serial numbers, claimed in a single statement, and a series of blocks that write the
 * outcomes, sent after the claim.
 */
#include "bare_client.h"

#include <thread>

#include "database/connection.h"
#include "engine/sql/statements.h"
#include "support/text.h"

namespace reentrust::bench {

void RunBareClient(const std::string& connection_string) {
  constexpr std::int32_t kRowsPerRead = 1000;
  db::Connection connection(connection_string);
  connection.Open();
  TEntrustData row;
  row.c_reentrust_status = kDone;
  while (true) {
    const db::ResultSet waiting = connection.Query(sql::PendingOrders({kRowsPerRead, false}));
    if (waiting.RowCount() == 0) return;

    std::string serial_nos;
    std::vector<std::string> blocks(1);
    for (std::size_t i = 0; i < waiting.RowCount(); ++i) {
      row.l_reentrust_serial_no = waiting.At(i, 0).AsInteger();
      // Gives each row a number of its own without a service, so row 17 gets 900017.
      row.l_new_entrust_serial_no = 900'000 + row.l_reentrust_serial_no;
      StrAppend(serial_nos, i > 0 ? "," : "", row.l_reentrust_serial_no);
      const std::string statement = sql::WriteOutcome(row, sql::kEndOfStatement);
      // A block is closed before a statement would take it past the limit, so no statement is
      // split between two.
      if (blocks.back().size() + statement.size() > sql::kBlockSize) blocks.emplace_back();
      blocks.back() += statement;
    }
    connection.Execute(sql::ClaimList(serial_nos));
    for (const std::string& block : blocks) connection.Execute(sql::Block(block));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace reentrust::bench
