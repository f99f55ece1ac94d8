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

// A call of the settings that has waited more than a moment may keep the host's window thread.
bool KeepsWindowThread(const db::Connection::Call& settings) {
  return settings.number != 0 && settings.waited > kGrace;
}

constexpr std::string_view kNotYetInTable = "，撤补表尚未更新，线程恢复后仍可能更新";

// What the line of a held row says of it, from its progress and the status shown.
std::string Why(Progress progress, std::string_view status, std::string_view reason) {
  switch (progress) {
    case Progress::kClaiming:
      return "更新撤补状态未获应答，委托未发送";
    case Progress::kNotSent:
      return "委托未发送";
    case Progress::kSent:
      return "委托已发送，尚未应答，委托结果未知";
    case Progress::kRefused:
      break;
    case Progress::kSettling:
      if (status == kDone) return "委托已下达";
      break;
  }
  return StrCat("补单失败：", reason);
}

// The status that the table should have, should the thread never come back: one not sent may be sent again.
std::string_view ShownStatus(const TEntrustData& row, Progress progress) {
  switch (progress) {
    case Progress::kClaiming:
    case Progress::kNotSent:
      return kWaiting;
    case Progress::kSent:
      return kClaimed;
    case Progress::kRefused:
      return kGivenUp;
    case Progress::kSettling:
      break;
  }
  return row.c_reentrust_status;
}

// The session of the calling thread: each thread that works on rows has one.
thread_local SessionWatch::Entry* this_thread = nullptr;

}  // namespace

SessionWatch::Entry::Entry(SessionWatch& watch, const db::Connection& connection)
    : watch_(watch), connection_(connection) {
  if (!this_thread) this_thread = this;
  const std::lock_guard lock(watch_.mutex_);
  watch_.entries_.push_back(this);
}

SessionWatch::Entry::~Entry() {
  if (this_thread == this) this_thread = nullptr;
  const std::lock_guard lock(watch_.mutex_);
  std::erase(watch_.entries_, this);
}

SessionWatch::TellingHost::TellingHost() : entry_(this_thread) {
  if (!entry_) return;
  entry_->telling_since_ = platform::TickCount();
  entry_->telling_host_ = true;
}

SessionWatch::TellingHost::~TellingHost() {
  if (entry_) entry_->telling_host_ = false;
}

void SessionWatch::Entry::Hold(const TEntrustData& row, Progress progress) {
  const bool has_reason =
      progress == Progress::kRefused || (progress == Progress::kSettling && row.c_reentrust_status != kDone);
  HeldRow update{row, progress, has_reason ? row.vc_mc_error_msg : "", ""};
  update.shown.c_reentrust_status = ShownStatus(row, progress);
  const std::lock_guard lock(mutex_);
  // try_emplace leaves `update` as it is when the row is held already.
  auto [at, inserted] = held_.try_emplace(row.l_reentrust_serial_no, std::move(update));
  if (!inserted) {
    update.logged = std::move(at->second.logged);
    at->second = std::move(update);
  }
  if (given_up_) Log(at->second);
}

void SessionWatch::Entry::Settle(std::int32_t serial_no) {
  const std::lock_guard lock(mutex_);
  held_.erase(serial_no);
}

void SessionWatch::Entry::PutOnRecord(const TEntrustData& row, std::string_view why) {
  const UnsettledRow unsettled(row);
  const std::lock_guard lock(mutex_);
  const auto held = held_.find(row.l_reentrust_serial_no);
  // A line that the watch wrote already says the same, unless the outcome has changed since.
  if (held == held_.end() || !held->second.logged.ends_with(unsettled.Fields()))
    LogUnsettled(watch_.log_, unsettled, why);
  if (held != held_.end()) held_.erase(held);
}

std::size_t SessionWatch::Entry::Held() const {
  const std::lock_guard lock(mutex_);
  return held_.size();
}

void SessionWatch::Entry::Log(HeldRow& row) {
  std::string line =
      StrCat(Why(row.progress, row.shown.c_reentrust_status, row.reason), kNotYetInTable, row.shown.Fields());
  if (line == row.logged) return;
  watch_.log_.WriteErrorLog("[Unsettled]", line);
  row.logged = std::move(line);
}

void SessionWatch::Entry::LogHeld() {
  for (auto& [serial_no, row] : held_) Log(row);
}

std::vector<std::string> SessionWatch::Overdue() {
  std::vector<std::string> texts;
  const auto report = [&](const db::Connection::Call& call, std::uint64_t& reported, std::string_view who,
                          std::string_view waiting) {
    if (!IsOverdue(call) || call.number == reported) return false;
    reported = call.number;
    texts.push_back(StrCat(who, "数据库语句已等待", call.waited.count() / 1000, "秒仍无应答（时限", call.limit.count(),
                           "秒），", waiting));
    return true;
  };
  report(SharedQueryCall(), shared_query_reported_, "[GetSysParam]", "需要系统参数的线程都在等待。");
  const db::Connection::Call settings = SettingsCall();
  report(settings, settings_reported_, "[TTranConfig]", "配置的读取或保存在等待。");
  const bool host_kept = KeepsWindowThread(settings);
  const std::lock_guard lock(mutex_);
  for (Entry* entry : entries_) {
    const std::lock_guard held(entry->mutex_);
    const std::string waiting = StrCat("线程仍在等待，所持委托", entry->held_.size(), "条已记入错误日志。");
    const bool kept_by_host = host_kept && entry->telling_host_ &&
                              std::chrono::milliseconds(platform::TicksSince(entry->telling_since_)) > kGrace;
    if (report(entry->connection_.Current(), entry->reported_call_, "[DbSession]", waiting) || kept_by_host) {
      entry->LogHeld();
    }
  }
  return texts;
}

bool SessionWatch::HostMayBeKept() const { return KeepsWindowThread(SettingsCall()); }

bool SessionWatch::Empty() const {
  const std::lock_guard lock(mutex_);
  return entries_.empty();
}

void SessionWatch::GiveUp() {
  const std::lock_guard lock(mutex_);
  for (Entry* entry : entries_) {
    const std::lock_guard held(entry->mutex_);
    entry->given_up_ = true;
    entry->LogHeld();
  }
}

}  // namespace reentrust
