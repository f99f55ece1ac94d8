#include "engine/state/session_watch.h"

#include <algorithm>

#include "engine/settings.h"
#include "support/system_parameters.h"

namespace reentrust {
namespace {

using namespace std::chrono_literals;

// For the answer to a statement that the server has just ended at its limit.
constexpr std::chrono::milliseconds kGrace = 2s;

bool IsOverdue(const db::Connection::Call& call) { return call.number != 0 && call.waited > call.limit + kGrace; }

std::chrono::milliseconds Patience(const db::Connection& connection) { return connection.limit() + kGrace; }

bool IsOutcome(Progress progress) {
  return progress == Progress::kUnknown || progress == Progress::kRefused || progress == Progress::kSettling;
}

Progress RetryProgress(const TEntrustData& row) { return row.requested ? Progress::kRetrying : Progress::kNotSent; }

constexpr std::string_view kNotYetInTable = "，撤补表尚未更新，线程恢复后仍可能更新";

// What the line of a row in hand says of it, from its progress and the row shown.
std::string Why(Progress progress, const UnsettledRow& shown, std::string_view reason) {
  switch (progress) {
    case Progress::kClaiming:
      return "更新撤补状态未获应答，委托未发送";
    case Progress::kNotSent:
      return "委托未发送";
    case Progress::kSent:
      return "委托已发送，尚未应答，委托结果未知";
    case Progress::kUnknown:
      return "委托已发送，应答无法判断，委托结果未知";
    case Progress::kRetrying:
      return StrCat("委托已发送但失败，等待重新发送：", reason);
    case Progress::kRefused:
      break;
    case Progress::kSettling:
      if (shown.c_reentrust_status != kDone) break;
      return shown.l_new_entrust_serial_no > 0 ? "委托已下达" : "委托已下达，但未返回委托序号";
  }
  return StrCat("补单失败：", reason);
}

// The status that the table should have, should the thread never come back: one not sent may be sent again, and one
// whose attempt failed is given up, as the stop would.
std::string_view ShownStatus(const TEntrustData& row, Progress progress) {
  switch (progress) {
    case Progress::kClaiming:
    case Progress::kNotSent:
      return kWaiting;
    case Progress::kSent:
    case Progress::kUnknown:
      return kClaimed;
    case Progress::kRefused:
    case Progress::kRetrying:
      return kGivenUp;
    case Progress::kSettling:
      break;
  }
  return row.c_reentrust_status;
}

}  // namespace

SessionWatch::Entry::Entry(SessionWatch& watch, const db::Connection& connection)
    : watch_(watch), connection_(connection) {
  const std::lock_guard lock(watch_.mutex_);
  watch_.entries_.push_back(this);
}

// A thread that left its role by an error may have left rows in hand.
SessionWatch::Entry::~Entry() {
  const std::lock_guard lock(watch_.mutex_);
  std::erase(watch_.entries_, this);
  const std::lock_guard held(mutex_);
  watch_.LogAll(held_);
}

void SessionWatch::Entry::Hold(const TEntrustData& row, Progress progress) {
  auto now = KnownOf(row, progress, Patience(connection_));
  const std::lock_guard lock(mutex_);
  // try_emplace leaves `now` as it is when the row is held already.
  auto [at, inserted] = held_.try_emplace(row.l_reentrust_serial_no, std::move(now));
  if (!inserted) Update(at->second, std::move(now), false);
  if (!at->second.logged.empty() || given_up_) watch_.Log(at->second);
}

void SessionWatch::Entry::Requeue(const TEntrustData& row, std::chrono::milliseconds due_in) {
  if (!row.claimed) return Settle(row.l_reentrust_serial_no);
  auto known = KnownOf(row, RetryProgress(row), Patience(connection_) + due_in);
  {
    const std::lock_guard lock(mutex_);
    if (auto held = held_.extract(row.l_reentrust_serial_no)) {
      Update(held.mapped(), std::move(known), false);
      known = std::move(held.mapped());
    }
  }
  const std::lock_guard lock(watch_.mutex_);
  Known& waiting = watch_.waiting_.insert_or_assign(row.l_reentrust_serial_no, std::move(known)).first->second;
  if (!waiting.logged.empty()) watch_.Log(waiting);
}

void SessionWatch::Entry::TakeRetry(const TEntrustData& row) {
  if (!row.claimed) return;
  auto known = KnownOf(row, RetryProgress(row), Patience(connection_));
  {
    const std::lock_guard lock(watch_.mutex_);
    if (auto waiting = watch_.waiting_.extract(row.l_reentrust_serial_no)) {
      Update(waiting.mapped(), std::move(known), true);
      known = std::move(waiting.mapped());
    }
  }
  const std::lock_guard lock(mutex_);
  Known& held = held_.insert_or_assign(row.l_reentrust_serial_no, std::move(known)).first->second;
  if (!held.logged.empty() || given_up_) watch_.Log(held);
}

void SessionWatch::Entry::Settle(std::int32_t serial_no) {
  const std::lock_guard lock(mutex_);
  held_.erase(serial_no);
}

void SessionWatch::Entry::PutOnRecord(const TEntrustData& row, std::string_view why) {
  const std::lock_guard lock(mutex_);
  watch_.LogOnce(held_, row, why);
}

std::size_t SessionWatch::Entry::Held() const {
  const std::lock_guard lock(mutex_);
  return held_.size();
}

SessionWatch::Known SessionWatch::KnownOf(const TEntrustData& row, Progress progress,
                                          std::chrono::milliseconds patience) {
  const bool has_reason = progress == Progress::kRefused || progress == Progress::kRetrying ||
                          (progress == Progress::kSettling && row.c_reentrust_status != kDone);
  Known known{row, progress, has_reason ? row.vc_mc_error_msg : "", platform::TickCount(), patience};
  known.shown.c_reentrust_status = ShownStatus(row, progress);
  return known;
}

void SessionWatch::Update(Known& known, Known now, bool restart) {
  if (!restart && (IsOutcome(known.progress) || !IsOutcome(now.progress))) now.since = known.since;
  now.logged = std::move(known.logged);
  known = std::move(now);
}

void SessionWatch::Log(Known& row) {
  std::string line = StrCat(Why(row.progress, row.shown, row.reason), kNotYetInTable, row.shown.Fields());
  if (line == row.logged) return;
  log_.WriteErrorLog("[Unsettled]", line);
  row.logged = std::move(line);
}

void SessionWatch::LogAll(Ledger& rows) {
  for (auto& [serial_no, row] : rows) Log(row);
}

void SessionWatch::LogOverdue(Ledger& rows) {
  for (auto& [serial_no, row] : rows) {
    if (row.logged.empty() && std::chrono::milliseconds(platform::TicksSince(row.since)) > row.patience) Log(row);
  }
}

void SessionWatch::LogOnce(Ledger& ledger, const TEntrustData& row, std::string_view why) {
  const std::string line = StrCat(why, UnsettledRow(row).Fields());
  const auto known = ledger.find(row.l_reentrust_serial_no);
  if (known == ledger.end() || known->second.logged != line) log_.WriteErrorLog("[Unsettled]", line);
  if (known != ledger.end()) ledger.erase(known);
}

void SessionWatch::Round() {
  const db::Connection::Call shared_query = SharedQueryCall();
  const db::Connection::Call settings = SettingsCall();
  const std::lock_guard lock(mutex_);
  const auto report = [&](const db::Connection::Call& call, std::uint64_t& reported, std::string_view who,
                          std::string_view waiting) {
    if (!IsOverdue(call) || call.number == reported) return;
    reported = call.number;
    std::string text = StrCat(who, "数据库语句已等待", call.waited.count() / 1000, "秒仍无应答（时限",
                              call.limit.count(), "秒），", waiting);
    log_.WriteErrorLog(text);
    for_host_.push_back(std::move(text));
  };
  report(shared_query, shared_query_reported_, "[GetSysParam]", "需要系统参数的线程都在等待。");
  report(settings, settings_reported_, "[TTranConfig]", "配置的读取或保存在等待。");
  LogOverdue(waiting_);
  for (Entry* entry : entries_) {
    const std::lock_guard held(entry->mutex_);
    // A call that is overdue is younger than every row that its thread holds, so these are all on record now.
    LogOverdue(entry->held_);
    report(entry->connection_.Current(), entry->reported_call_, "[DbSession]",
           StrCat("线程仍在等待，所持委托", entry->held_.size(), "条已记入错误日志。"));
  }
}

std::vector<std::string> SessionWatch::TakeTextsForHost() {
  const std::lock_guard lock(mutex_);
  return std::exchange(for_host_, {});
}

bool SessionWatch::Empty() const {
  const std::lock_guard lock(mutex_);
  return entries_.empty();
}

void SessionWatch::GiveUp() {
  const std::lock_guard lock(mutex_);
  for (Entry* entry : entries_) {
    const std::lock_guard held(entry->mutex_);
    entry->given_up_ = true;
    LogAll(entry->held_);
  }
}

void SessionWatch::PutOnRecord(const TEntrustData& row, std::string_view why) {
  const std::lock_guard lock(mutex_);
  LogOnce(waiting_, row, why);
}

}  // namespace reentrust
