// What the watch sees of the task's database sessions, and of the claimed rows that wait for a retry.
//
// A thread can be kept from the table in many ways: a driver that waits for a server or a network that has gone
// silent, time-outs and deadlocks that repeat, logins that fail, a host that does not take a text, a trading service
// that does not answer. The watch knows none of them. It knows every claimed row that has not reached the table, and
// since when: a row that has been in hand longer than a statement's limit, and a moment for its answer, goes on record
// with what is known of it, however its thread is kept.
#pragma once

#include <atomic>
#include <chrono>
#include <list>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "database/connection.h"
#include "engine/state/unsettled.h"

namespace reentrust {

class SessionWatch {
 public:
  explicit SessionWatch(TaskLog& log) : log_(log) {}

 private:
  // All that the watch knows of a row.
  struct Known {
    UnsettledRow shown;  // the status that the table should have
    Progress progress;
    std::string reason;                  // of a refusal or a failed attempt
    platform::Tick since = 0;            // when the row was taken, or its outcome became known
    std::chrono::milliseconds patience;  // how long from then before it goes on record
    std::string logged;                  // the last line queued for it; each change after it gets its own at once
    std::uint64_t record = 0;            // that line's number in the log
    bool stale = false;                  // a line is due that could not be made or queued for want of memory
    std::string_view put_why;            // static; a stale final line, after which the row leaves the watch
  };
  using Ledger = std::map<std::int32_t, Known>;

 public:
  // One session's part, for as long as the session lasts. Only the session's own thread holds and settles rows.
  //
  // A row is held from the moment the thread claims it, or takes it claimed from a work list, until its outcome is in
  // the table, on record, or back in the work list, where the watch keeps it. Once a row has a line, or the watch has
  // given up on the session, each change of what is known of it gets a line at once.
  class Entry {
   public:
    Entry(SessionWatch& watch, const db::Connection& connection);
    ~Entry();  // puts on record what it still holds
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    // Holds the row, or records its progress. The clock starts again when the outcome becomes known. Short of memory,
    // a row already held still takes its progress, status and numbers, and its line follows at the next round; one
    // that is not held yet throws std::bad_alloc.
    void Hold(const TEntrustData& row, Progress progress);

    // For a row that goes back to a work list to be tried again `due_in` from now, before it is there. The watch keeps
    // a claimed one there: its clock goes on, and gives it that much more. Any other is settled.
    void Requeue(const TEntrustData& row, std::chrono::milliseconds due_in);

    // For a row taken from a work list: a claimed one is held again, and its clock starts again.
    void TakeRetry(const TEntrustData& row);

    // The thread no longer holds the row: its outcome is in the table, or the task has it again, unclaimed.
    void Settle(std::int32_t serial_no);

    // Puts the row's line in the error log, unless the last line for it says the same, and settles it. `why` is a text
    // of static storage.
    void PutOnRecord(const TEntrustData& row, std::string_view why);

    // For a row that the claim found taken: a row that has a line gets one more, that another task has it. Settles it.
    void Taken(const TEntrustData& row);

    // Whether each of these rows that has a line has its last one made, and in the error log or with the host.
    bool LinesOnRecord(std::span<const Row> rows) const;
    bool LinesOnRecord(std::span<TEntrustData* const> rows) const;

    std::size_t Held() const;
    bool Holds(std::int32_t serial_no) const;

   private:
    friend class SessionWatch;

    bool LineOnRecord(std::int32_t serial_no) const;  // the caller holds mutex_

    // Moves what is known of the row to the other ledger, and takes `now` into it. The callers hold both mutexes.
    Known& Move(Ledger& from, Ledger& to, std::int32_t serial_no, Known now, bool restart);

    SessionWatch& watch_;
    const db::Connection& connection_;
    mutable std::mutex mutex_;
    Ledger held_;
    bool given_up_ = false;
    std::uint64_t reported_call_ = 0;  // the watch's own
  };

  // The watch's round, once a second. Puts on record each row that has been in hand too long without reaching the
  // table, and each line that memory kept back before; keeps for the host, once, that memory ran out. Then writes to
  // the error log, and keeps for the host, a text for each call into the driver that has waited past its limit, once
  // for each call, as soon as the lines of what its thread holds are on record. The shared connections of the system
  // parameters and of the settings, which the dialog uses on the host's window thread, are watched too. It waits for
  // nothing but its locks and the log's queue. The lines themselves go to the host from the log, which alone knows
  // where each one is.
  void Round();

  struct TextForHost {
    std::string text;
    std::uint64_t sequence = 0;  // of the texts for the host, from 1
  };

  // For the watch's sender, which alone calls it: hands the texts that wait for the host to `send`, oldest first. What
  // `send` throws for waits for the next call, with all after it, and the exception goes on.
  template <typename Send>
  void SendTextsForHost(Send send) {
    std::list<TextForHost> texts = TakeTextsForHost();
    while (!texts.empty()) {
      try {
        send(texts.front());
      } catch (...) {
        PutBackForHost(texts);
        throw;
      }
      handled_ = texts.front().sequence;
      texts.pop_front();
    }
  }

  // Queues a text for the host, and returns its sequence. Throws std::bad_alloc.
  std::uint64_t ForHost(std::string text);

  // Whether the host has answered the text of this sequence, and every one before it.
  bool HostHasHad(std::uint64_t sequence) const { return handled_ >= sequence; }

  // Whether any texts wait for the host.
  bool AnyForHost() const;

  // Whether the host has had a line of the record, for want of the error log.
  bool AnyWithHost() const { return log_.AnyWithHost(); }

  // Whether every row that the watch knows has its last line queued, none is kept back, and every line of the record
  // is in the error log or with the host.
  bool AllOnRecord() const;

  // For a thread at its top, when memory ran out: the host hears of it at the next round.
  void OutOfMemory() noexcept { out_of_memory_ = true; }

  bool Empty() const;

  // Puts on record every row that a session holds, and from now on each one as soon as that session holds it. A
  // session that begins later is not given up.
  void GiveUp();

  // For a claimed row that the stop, or the next start, takes from a work list and will not try again: the line says
  // that the table may lack its outcome.
  void PutOnRecord(const TEntrustData& row, std::string_view why);

 private:
  // What is known of the row now, with its clock started.
  static Known KnownOf(const TEntrustData& row, Progress progress, std::chrono::milliseconds patience);

  // Takes what is known now into what was known. The clock goes on, unless it is to start again or the outcome has
  // just become known.
  static void Update(Known& known, Known now, bool restart);

  // The callers hold the mutex of the ledger that has the row. None throws: short of memory, the row is left stale.
  void Log(Known& row) noexcept;
  void LogAll(Ledger& rows) noexcept;
  void LogOverdue(Ledger& rows) noexcept;
  void LogOnce(Ledger& ledger, const TEntrustData& row, std::string_view why) noexcept;
  // The final line that memory kept back; true when the row may leave.
  bool LogPut(Known& row) noexcept;

  // Where the row's last line is: in the error log, or on record there or with the host. Neither while it is kept back.
  bool InErrorLog(const Known& row) const;
  bool OnRecord(const Known& row) const;
  bool AnyStale(const Ledger& rows) const;

  std::list<TextForHost> TakeTextsForHost();
  void PutBackForHost(std::list<TextForHost>& texts) noexcept;
  // Whether each row has a line queued, and none is kept back.
  static bool AllLogged(const Ledger& rows);

  // These hold mutex_.
  void TellOutOfMemory();
  // Numbers the texts in their order, and moves them to the end of those for the host.
  void QueueForHost(std::list<TextForHost>& texts) noexcept;
  void Report(const db::Connection::Call& call, std::uint64_t& reported, std::string_view who,
              std::string_view waiting);

  TaskLog& log_;
  mutable std::mutex mutex_;
  std::vector<Entry*> entries_;
  Ledger waiting_;                   // claimed rows in the work lists
  Ledger orphaned_;                  // rows of sessions that ended before memory let their lines be made
  std::list<TextForHost> for_host_;  // a list, so that texts taken can go back without memory
  std::uint64_t queued_ = 0;         // the sequence of the last text queued for the host
  std::atomic<std::uint64_t> handled_ = 0;
  std::atomic<bool> out_of_memory_ = false;
  bool memory_told_ = false;
  std::uint64_t shared_query_reported_ = 0;
  std::uint64_t settings_reported_ = 0;
};

}  // namespace reentrust
