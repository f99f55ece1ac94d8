#include "engine/sql/db_session.h"

#include <algorithm>

#include "engine/settings.h"
#include "engine/sql/statements.h"
#include "support/delay.h"

namespace reentrust {

using namespace std::chrono_literals;

DbSession::DbSession(TaskState& task) : task_(task), connection_(gConnectionString) { ConnectDb(); }

void DbSession::ConnectDb() {
  try {
    connection_.Open();
  } catch (const db::Error& error) {
    task_.ReportError("数据连接失败！", error.what());
  }
}

void DbSession::ReconnectDb() {
  for (std::chrono::seconds wait = 3s;; wait = std::min(wait + 1s, 6s)) {
    const bool last_try = task_.FStop;
    if (CheckDbConnect(wait)) return task_.Report(StatusKind::kHint, "重连数据库成功！");
    task_.Report(StatusKind::kError, "数据连接失败，正在尝试重连！");
    if (last_try) return;
  }
}

bool DbSession::CheckDbConnect(std::chrono::seconds wait) {
  try {
    connection_.Open();
    connection_.Query(sql::kProbe);
    return true;
  } catch (const db::Error&) {
    connection_.Close();
    WaitUnlessStopping(wait);
    return false;
  }
}

void DbSession::RecoverFrom(const db::Error& error, int repeats) {
  ++losses_;
  task_.log.WriteErrorLog("[ReconnectDb]数据库连接已断开：", error.what());
  if (repeats > 0) WaitUnlessStopping(1s);  // the database takes connections, yet this work keeps losing them
  ReconnectDb();
}

void DbSession::WaitUnlessStopping(std::chrono::milliseconds duration) const {
  while (duration > 0ms && !task_.FStop) duration -= Delay(100ms);
}

}  // namespace reentrust
