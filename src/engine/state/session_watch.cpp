/*
 * Tracks claimed rows whose outcome has not reached the table, and logs a line for a row that
 * waits too long. A row's knowledge sits in the held_ ledger of a session's Entry, in waiting_
 * while the row is in a work list, or in orphaned_ when its Entry ended with a line still due.
 * Session threads change and move rows through Entry, while Round goes over all three ledgers and
 * reports overdue calls. Code that needs both mutexes takes the watch's before the Entry's; the
 * reverse order could deadlock.
 */
#include "engine/state/session_watch.h"

#include <algorithm>

#include "engine/settings.h"
#include "support/system_parameters.h"

namespace reentrust {
namespace {

using namespace std::chrono_literals;

// For the answer to a statement that the server has just ended at its limit.
constexpr std::chrono::milliseconds kGrace = 2s;

// Number 0 counts as no call. With a limit of 30 seconds, a call is overdue only after more than
// 32.
bool IsOverdue(const db::Connection::Call& call) { return call.number != 0 && call.waited > call.limit + kGrace; }

std::chrono::milliseconds Patience(const db::Connection& connection) { return connection.limit() + kGrace; }

// The first step into this group restarts a row's clock. kRetrying stays outside it, although its
// attempt failed, because another attempt is to follow.
bool IsOutcome(Progress progress) {
  return progress == Progress::kUnknown || progress == Progress::kRefused || progress == Progress::kSettling;
}

// The choice decides the status shown: a row already requested is shown as given up, one never
// requested as waiting.
Progress RetryProgress(const TEntrustData& row) { return row.requested ? Progress::kRetrying : Progress::kNotSent; }

constexpr std::string_view kNotYetInTable = "，撤补表尚未更新，线程恢复后仍可能更新";

// What the line of a row in hand says of it, from its progress and the row shown.
std::string Why(Progress progress, const UnsettledRow& shown, std::string_view reason) {
  switch (progress) {
    case Progress::kClaiming:
      return "更新撤补状态未获应答，委托未发送";
    case Progress::kNotSent:
      return "委托未发送";
    case Progress::kGivingBack:
      return "任务停止，委托未发送，撤补状态改回6，此后可能由其他任务认领";
    case Progress::kSent:
      return "委托已发送，尚未应答，委托结果未知";
    case Progress::kUnknown:
      return "委托已发送，应答无法判断，委托结果未知";
    case Progress::kRetrying:
      return StrCat("委托已发送但失败，等待重新发送：", reason);
    // A refusal, and a settling row that is not done, share the failure text after the switch.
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
    case Progress::kGivingBack:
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

// The watch keeps a plain pointer to this object and reads the connection through it, so both the
// watch and the connection must outlive the Entry.
SessionWatch::Entry::Entry(SessionWatch& watch, const db::Connection& connection)
    : watch_(watch), connection_(connection) {
  const std::lock_guard lock(watch_.mutex_);
  watch_.entries_.push_back(this);
}

// A thread that left its role by an error may have left rows in hand. Those whose lines memory keeps back stay with the
// watch, which writes them at its next round.
SessionWatch::Entry::~Entry() {
  const std::lock_guard lock(watch_.mutex_);
  std::erase(watch_.entries_, this);
  const std::lock_guard held(mutex_);
  // Log skips a row whose final line is due, so that row keeps its stale mark and moves to
  // orphaned_ below, along with those that run out of memory here. The rest are destroyed with
  // held_, their lines already queued.
  watch_.LogAll(held_);
  for (auto at = held_.begin(); at != held_.end();) {
    const auto next = std::next(at);
    if (at->second.stale) watch_.orphaned_.insert(held_.extract(at));  // moves the node, allocating nothing
    at = next;
  }
}

void SessionWatch::Entry::Hold(const TEntrustData& row, Progress progress) {
  const std::lock_guard lock(mutex_);
  try {
    // The copy is made before held_ is touched, so a failed allocation leaves an earlier entry
    // whole for the handler below.
    auto now = KnownOf(row, progress, Patience(connection_));
    // try_emplace leaves `now` as it is when the row is held already.
    auto [at, inserted] = held_.try_emplace(row.l_reentrust_serial_no, std::move(now));
    if (!inserted) Update(at->second, std::move(now), false);
    // A row without a line stays silent here; Round gives it one when its patience runs out.
    if (!at->second.logged.empty() || given_up_) watch_.Log(at->second);
  } catch (const std::bad_alloc&) {
    watch_.out_of_memory_ = true;
    const auto at = held_.find(row.l_reentrust_serial_no);
    if (at == held_.end()) throw;
    Known& known = at->second;
    // The same clock rule as in Update: going from kSent to kSettling restarts it, going from
    // kUnknown to kSettling does not.
    if (!IsOutcome(known.progress) && IsOutcome(progress)) known.since = platform::TickCount();
    known.progress = progress;
    known.shown.l_new_entrust_serial_no = row.l_new_entrust_serial_no;
    known.shown.c_reentrust_status = ShownStatus(row, progress);  // one character: no memory needed
    known.stale = !known.logged.empty() || given_up_;
  }
}
// The row's place moves from one ledger to the other, which needs no memory, so that a row known to the watch stays so.
void SessionWatch::Entry::Requeue(const TEntrustData& row, std::chrono::milliseconds due_in) {
  if (!row.claimed) return Settle(row.l_reentrust_serial_no);
  // The delay extends the patience and the clock is left running. With a limit of 30 seconds and a
  // retry due in 60, the line comes once 92 seconds have passed since the clock started.
  auto known = KnownOf(row, RetryProgress(row), Patience(connection_) + due_in);
  const std::lock_guard lock(watch_.mutex_);
  const std::lock_guard held(mutex_);
  Move(held_, watch_.waiting_, row.l_reentrust_serial_no, std::move(known), false);
}

void SessionWatch::Entry::TakeRetry(const TEntrustData& row) {
  if (!row.claimed) return;
  auto known = KnownOf(row, RetryProgress(row), Patience(connection_));
  const std::lock_guard lock(watch_.mutex_);
  const std::lock_guard held(mutex_);
  Known& moved = Move(watch_.waiting_, held_, row.l_reentrust_serial_no, std::move(known), true);
  // Move logs only a row that already has a line; a session that was given up needs one for each
  // row. If Move has just written it, Log finds the same text and queues nothing.
  if (given_up_) watch_.Log(moved);
}

SessionWatch::Known& SessionWatch::Entry::Move(Ledger& from, Ledger& to, std::int32_t serial_no, Known now,
                                               bool restart) {
  auto node = from.extract(serial_no);
  // A row missing from the source ledger is entered afresh. This path allocates and can throw,
  // unlike the node move below.
  if (!node) return to.insert_or_assign(serial_no, std::move(now)).first->second;
  Update(node.mapped(), std::move(now), restart);
  auto moved = to.insert(std::move(node));
  // When the target already has this serial number, insert hands the node back, and its contents
  // replace the older entry without allocating.
  if (!moved.inserted) moved.position->second = std::move(moved.node.mapped());
  Known& known = moved.position->second;
  if (!known.logged.empty()) watch_.Log(known);
  return known;
}

void SessionWatch::Entry::Settle(std::int32_t serial_no) {
  const std::lock_guard lock(mutex_);
  held_.erase(serial_no);
}

void SessionWatch::Entry::PutOnRecord(const TEntrustData& row, std::string_view why) {
  const std::lock_guard lock(mutex_);
  watch_.LogOnce(held_, row, why);
}

void SessionWatch::Entry::Taken(const TEntrustData& row) {
  const std::lock_guard lock(mutex_);
  const auto known = held_.find(row.l_reentrust_serial_no);
  if (known == held_.end()) return;
  // Nothing was ever logged about this row, so it can leave without a word; a row with a line
  // needs a closing one, or the log would still call it unsettled.
  if (known->second.logged.empty()) {
    held_.erase(known);
  } else {
    watch_.LogOnce(held_, row, "撤补状态已被其他任务更新，本任务未发送该委托");
  }
}

bool SessionWatch::Entry::LinesOnRecord(std::span<const Row> rows) const {
  const std::lock_guard lock(mutex_);
  return std::ranges::all_of(rows, [&](const Row& row) { return LineOnRecord(row->l_reentrust_serial_no); });
}

bool SessionWatch::Entry::LinesOnRecord(std::span<TEntrustData* const> rows) const {
  const std::lock_guard lock(mutex_);
  return std::ranges::all_of(rows, [&](const TEntrustData* row) { return LineOnRecord(row->l_reentrust_serial_no); });
}

bool SessionWatch::Entry::LineOnRecord(std::int32_t serial_no) const {
  const auto known = held_.find(serial_no);
  if (known == held_.end()) return true;
  // A row with no line and none due passes as well, so true does not prove that a line exists.
  return (known->second.logged.empty() && !known->second.stale) || watch_.OnRecord(known->second);
}

bool SessionWatch::Entry::Holds(std::int32_t serial_no) const {
  const std::lock_guard lock(mutex_);
  return held_.contains(serial_no);
}

std::size_t SessionWatch::Entry::Held() const {
  const std::lock_guard lock(mutex_);
  return held_.size();
}

SessionWatch::Known SessionWatch::KnownOf(const TEntrustData& row, Progress progress,
                                          std::chrono::milliseconds patience) {
  // These are the cases in which Why prints the reason; in the others the row's message is not
  // copied.
  const bool has_reason = progress == Progress::kRefused || progress == Progress::kRetrying ||
                          (progress == Progress::kSettling && row.c_reentrust_status != kDone);
  Known known{row, progress, has_reason ? row.vc_mc_error_msg : "", platform::TickCount(), patience};
  known.shown.c_reentrust_status = ShownStatus(row, progress);
  return known;
}

void SessionWatch::Update(Known& known, Known now, bool restart) {
  // A plain update keeps the old start time unless the outcome becomes known with it. A restart
  // keeps the fresh tick that KnownOf took.
  if (!restart && (IsOutcome(known.progress) || !IsOutcome(now.progress))) now.since = known.since;
  // The line history follows the row through each update. Without it, Log would compare with an
  // empty text and queue the same line again.
  now.logged = std::move(known.logged);
  now.record = known.record;
  now.stale = known.stale;
  now.put_why = known.put_why;
  known = std::move(now);
}

void SessionWatch::Log(Known& row) noexcept {
  if (!row.put_why.empty()) return;  // its final line is due, and LogPut writes it
  try {
    std::string line = StrCat(Why(row.progress, row.shown, row.reason), kNotYetInTable, row.shown.Fields());
    if (line != row.logged) {
      // The text is remembered only after it was queued. Should WriteRecord run out of memory, the
      // old text stays and the next try still sees a difference.
      row.record = log_.WriteRecord("[Unsettled]", line);
      row.logged = std::move(line);
    }
    row.stale = false;
  } catch (const std::bad_alloc&) {
    row.stale = true;
    out_of_memory_ = true;
  }
}

void SessionWatch::LogAll(Ledger& rows) noexcept {
  for (auto& [serial_no, row] : rows) Log(row);
}

void SessionWatch::LogOverdue(Ledger& rows) noexcept {
  for (auto at = rows.begin(); at != rows.end();) {
    Known& row = at->second;
    // A final line comes before the checks on age and staleness, and once it is made the row
    // leaves the ledger. On failure the row stays for the next round.
    if (!row.put_why.empty()) {
      at = LogPut(row) ? rows.erase(at) : std::next(at);
      continue;
    }
    // A row that has a line and is not stale needs nothing here, since its later changes are
    // logged when they happen.
    if (row.stale ||
        (row.logged.empty() && std::chrono::milliseconds(platform::TicksSince(row.since)) > row.patience)) {
      Log(row);
    }
    ++at;
  }
}

bool SessionWatch::LogPut(Known& row) noexcept {
  try {
    std::string line = StrCat(row.put_why, row.shown.Fields());
    // If the last line already says the same, nothing is written and the row may still leave.
    if (line != row.logged) row.record = log_.WriteRecord("[Unsettled]", line);
    return true;
  } catch (const std::bad_alloc&) {
    out_of_memory_ = true;
    return false;
  }
}

void SessionWatch::LogOnce(Ledger& ledger, const TEntrustData& row, std::string_view why) noexcept {
  auto known = ledger.find(row.l_reentrust_serial_no);
  if (known == ledger.end()) {
    try {
      // The row is entered first so that a line that fails for memory has a place to wait for
      // Round. The zero patience has no effect, because LogOverdue looks at put_why before the
      // age.
      known = ledger.try_emplace(row.l_reentrust_serial_no, KnownOf(row, Progress::kSettling, {})).first;
    } catch (const std::bad_alloc&) {
      out_of_memory_ = true;
      return;  // nothing to keep it in
    }
  }
  // At most one character, which the usual standard libraries store inside the string itself. An
  // allocation that failed here would end the program, as the function is noexcept.
  known->second.shown.c_reentrust_status = row.c_reentrust_status.substr(0, 1);
  known->second.shown.l_new_entrust_serial_no = row.l_new_entrust_serial_no;
  known->second.shown.l_re_cancel_serial_no = row.l_re_cancel_serial_no;
  known->second.put_why = why;
  // Set before the attempt, so that after a failure the destructor moves the row to orphaned_ and
  // AllOnRecord holds back.
  known->second.stale = true;
  if (LogPut(known->second)) ledger.erase(known);
}

bool SessionWatch::InErrorLog(const Known& row) const {
  // Record 0 means that no line was queued yet. This test wants the line written to the error log,
  // while OnRecord accepts any place but the queue.
  return !row.stale && row.put_why.empty() && row.record != 0 && log_.Where(row.record) == TQvWriteLog::Place::kWritten;
}

bool SessionWatch::OnRecord(const Known& row) const {
  return !row.stale && row.put_why.empty() && row.record != 0 && log_.Where(row.record) != TQvWriteLog::Place::kQueued;
}

bool SessionWatch::AnyStale(const Ledger& rows) const {
  return std::ranges::any_of(rows, [](const auto& row) { return row.second.stale; });
}

void SessionWatch::TellOutOfMemory() {
  if (memory_told_ || !(out_of_memory_ || log_.MemoryRanOut())) return;
  std::list<TextForHost> texts{{"[SessionWatch]内存不足，未能记录的委托将在下一轮重试，未能写出的日志行已略去。"}};
  QueueForHost(texts);
  // Set last: if making the text throws, the flag stays false and a later round tries again. Once
  // set, it is not cleared, so the host is told once.
  memory_told_ = true;
}

void SessionWatch::QueueForHost(std::list<TextForHost>& texts) noexcept {
  // Numbers rise in queue order, which HostHasHad relies on when it takes one handled number to
  // cover all earlier texts. The splice leaves the caller's list empty.
  for (TextForHost& text : texts) text.sequence = ++queued_;
  for_host_.splice(for_host_.end(), texts);
}

void SessionWatch::Report(const db::Connection::Call& call, std::uint64_t& reported, std::string_view who,
                          std::string_view waiting) {
  if (!IsOverdue(call) || call.number == reported) return;
  std::string text = StrCat(who, "数据库语句已等待", call.waited.count() / 1000, "秒仍无应答（时限", call.limit.count(),
                            "秒），", waiting);
  log_.WriteErrorLog(text);
  std::list<TextForHost> texts{{std::move(text)}};
  QueueForHost(texts);
  // Set only when the host's text is queued, so a failed allocation before it leaves the call to
  // be reported in a later round.
  reported = call.number;
}

void SessionWatch::Round() {
  // Both are read before mutex_ is taken, so a wait inside them does not hold up threads that need
  // the watch.
  const db::Connection::Call shared_query = SharedQueryCall();
  const db::Connection::Call settings = SettingsCall();
  const std::lock_guard lock(mutex_);
  Report(shared_query, shared_query_reported_, "[GetSysParam]", "需要系统参数的线程都在等待。");
  Report(settings, settings_reported_, "[TTranConfig]", "配置的读取或保存在等待。");
  LogOverdue(waiting_);
  LogOverdue(orphaned_);
  std::erase_if(orphaned_, [](const auto& row) { return !row.second.stale; });  // their lines are queued now
  for (Entry* entry : entries_) {
    const std::lock_guard held(entry->mutex_);
    // A call that is overdue is younger than every row that its thread holds, so these all have lines now.
    LogOverdue(entry->held_);
  }
  // Runs after the ledgers were logged, so a shortage met in this round is told in the same round.
  TellOutOfMemory();
  for (Entry* entry : entries_) {
    const std::lock_guard held(entry->mutex_);
    const db::Connection::Call call = entry->connection_.Current();
    const std::size_t held_rows = entry->held_.size();
    const auto all = [&](bool (SessionWatch::*where)(const Known&) const) {
      // An empty ledger passes, so a session without rows has its overdue call reported with a
      // count of 0. One row still without a line fails both tests and delays the report.
      return std::ranges::all_of(entry->held_, [&](const auto& row) { return (this->*where)(row.second); });
    };
    // Until then, the text waits for a later round.
    if (all(&SessionWatch::InErrorLog)) {
      Report(call, entry->reported_call_, "[DbSession]",
             StrCat("线程仍在等待，所持委托", held_rows, "条已记入错误日志。"));
    } else if (all(&SessionWatch::OnRecord)) {
      Report(call, entry->reported_call_, "[DbSession]",
             StrCat("线程仍在等待，所持委托", held_rows, "条，错误日志无法写入，其记录已报送主机。"));
    }
  }
}

std::uint64_t SessionWatch::ForHost(std::string text) {
  std::list<TextForHost> texts{{std::move(text)}};
  const std::lock_guard lock(mutex_);
  QueueForHost(texts);
  // One text was queued under this lock, so the counter is that text's own sequence.
  return queued_;
}

bool SessionWatch::AnyForHost() const {
  const std::lock_guard lock(mutex_);
  return !for_host_.empty();
}

std::list<SessionWatch::TextForHost> SessionWatch::TakeTextsForHost() {
  const std::lock_guard lock(mutex_);
  // Takes the whole list at once, so the sender can wait on the host without holding mutex_.
  return std::exchange(for_host_, {});
}

void SessionWatch::PutBackForHost(std::list<TextForHost>& texts) noexcept {
  const std::lock_guard lock(mutex_);
  // Texts queued in the meantime carry higher numbers and are at the end, so putting these in
  // front keeps the order.
  for_host_.splice(for_host_.begin(), texts);
}

bool SessionWatch::AllLogged(const Ledger& rows) {
  return std::ranges::all_of(rows, [](const auto& row) {
    return !row.second.stale && row.second.put_why.empty() && !row.second.logged.empty();
  });
}

// A row in a work list, or of a session that has ended, holds the stop as a held row does, until its line is made.
bool SessionWatch::AllOnRecord() const {
  const std::lock_guard lock(mutex_);
  if (!AllLogged(waiting_) || !orphaned_.empty()) return false;
  for (const Entry* entry : entries_) {
    const std::lock_guard held(entry->mutex_);
    // A held row that has no line yet passes unless it is stale. GiveUp is what makes lines for
    // rows in hand.
    if (AnyStale(entry->held_)) return false;
  }
  return log_.AllOnRecord();
}

bool SessionWatch::Empty() const {
  const std::lock_guard lock(mutex_);
  return entries_.empty();
}

void SessionWatch::GiveUp() {
  const std::lock_guard lock(mutex_);
  for (Entry* entry : entries_) {
    const std::lock_guard held(entry->mutex_);
    // Set under the same lock as the pass over the rows, so a row is either in the ledger now or
    // meets the flag in its later Hold or TakeRetry.
    entry->given_up_ = true;
    LogAll(entry->held_);
  }
}

void SessionWatch::PutOnRecord(const TEntrustData& row, std::string_view why) {
  const std::lock_guard lock(mutex_);
  // If memory runs short, the row stays in waiting_ with its final text, and AllOnRecord is false
  // until Round has written it.
  LogOnce(waiting_, row, why);
}

}  // namespace reentrust
