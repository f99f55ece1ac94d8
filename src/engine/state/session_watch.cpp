#include "engine/state/session_watch.h"

#include <algorithm>

#include "support/system_parameters.h"

namespace reentrust {
namespace {

using namespace std::chrono_literals;

// For the answer to a statement that the server has just ended at its limit.
constexpr std::chrono::milliseconds kGrace = 2s;

}  // namespace

SessionWatch::Entry::Entry(SessionWatch& watch, const db::Connection& connection)
    : watch_(watch), connection_(connection) {
  const std::lock_guard lock(watch_.mutex_);
  watch_.entries_.push_back(this);
}

SessionWatch::Entry::~Entry() {
  const std::lock_guard lock(watch_.mutex_);
  std::erase(watch_.entries_, this);
}

void SessionWatch::Entry::Hold(const TEntrustData& row) {
  const std::lock_guard lock(mutex_);
  held_.insert_or_assign(row.l_reentrust_serial_no, UnsettledRow(row));
  if (watch_.given_up_) LogUnsettled(watch_.log_, row, kNotWritten);  // after the insert, or GiveUp could miss it
}

void SessionWatch::Entry::Settle(std::int32_t serial_no) {
  const std::lock_guard lock(mutex_);
  held_.erase(serial_no);
}

std::vector<std::string> SessionWatch::Overdue() {
  std::vector<std::string> texts;
  const auto report = [&](const db::Connection::Call& call, std::uint64_t& reported, std::string_view who,
                          std::string_view waiting) {
    if (call.number == 0 || call.waited <= call.limit + kGrace || call.number == reported) return;
    reported = call.number;
    texts.push_back(StrCat(who, "数据库语句已等待", call.waited.count() / 1000, "秒仍无应答（时限", call.limit.count(),
                           "秒），", waiting));
  };
  report(SharedQueryCall(), shared_query_reported_, "[GetSysParam]", "需要系统参数的线程都在等待。");
  const std::lock_guard lock(mutex_);
  for (Entry* entry : entries_) {
    const std::lock_guard held(entry->mutex_);
    report(entry->connection_.Current(), entry->reported_call_, "[DbSession]",
           StrCat("线程仍在等待，待反填委托", entry->held_.size(), "条。"));
  }
  return texts;
}

bool SessionWatch::Empty() const {
  const std::lock_guard lock(mutex_);
  return entries_.empty();
}

void SessionWatch::GiveUp() {
  given_up_ = true;
  const std::lock_guard lock(mutex_);
  for (Entry* entry : entries_) {
    const std::lock_guard held(entry->mutex_);
    for (const auto& [serial_no, row] : entry->held_) LogUnsettled(log_, row, kNotWritten);
  }
}

}  // namespace reentrust
