/*
 * Fetches the orders behind a combination and spreads the first two records over legs.a and
 * legs.b. A runtime error from the query or the conversion ends here as returned text.
 */
#include "engine/sql/legs.h"

#include "engine/sql/row_reader.h"
#include "engine/sql/statements.h"

namespace reentrust {

std::optional<std::string> GetCmmtftrEntrustInfo(DbSession& db, TEntrustData& row, Legs& legs) {
  TaskLog& log = db.task().log;
  const std::string statement = sql::LegsOf(row.l_re_cancel_serial_no);
  log.WriteDetailLog("[GetCmmtftrEntrustInfo]进入。[SQL:", statement, "]");
  try {
    const db::ResultSet result = db.Persist([&] { return db.connection().Query(statement); });
    const RowReader reader(result, kLegQuery);
    // The statement has no row limit, so a third or later record of the batch is ignored here.
    for (std::size_t record = 0; record < result.RowCount() && record < 2; ++record) {
      TEntrustData& leg = record == 0 ? legs.a : legs.b;
      leg = reader.Read(record);
      leg.l_trace_no = row.l_trace_no;
      row.vc_seat_id = leg.vc_seat_id;
    }
    // With a single leg the row keeps the portfolio that it came with, though it has already taken
    // that leg's seat.
    if (result.RowCount() >= 2) row.l_basecombi_id = legs.a.l_basecombi_id;
  } catch (const std::runtime_error& error) {
    const std::string text =
        StrCat("[GetCmmtEntrustInfo]查询数据库出错，SQL =[ ", statement, "],错误信息:", error.what());
    log.WriteErrorLog(text);
    return text;
  }
  log.WriteDetailLog("[GetCmmtEntrustInfo][aEntrustData:", row, "][aSubEntrustDataA:", legs.a,
                     "][aSubEntrustDataB:", legs.b, "]");
  return std::nullopt;
}

}  // namespace reentrust
