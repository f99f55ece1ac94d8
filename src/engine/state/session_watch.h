// What thread 1 sees of the task's database sessions.
//
// A driver keeps a thread for as long as the server keeps its connection open without answering: the limit of a
// statement is the server's to keep, and the server's kernel answers keep-alives even while its processes stand still.
// The watch is what still reaches the host meanwhile, and what puts on record the rows that such a thread holds.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "database/connection.h"
#include "engine/state/unsettled.h"

namespace reentrust {

class SessionWatch {
 public:
  explicit SessionWatch(TaskLog& log) : log_(log) {}

  // One session's part, for as long as the session lasts. Only the session's own thread holds and settles rows.
  //
  // A row is held from the moment the thread claims it, or takes it claimed from a retry list, until its outcome is in
  // the table, on record, or back with the task. Should the thread get stuck meanwhile, each row that it holds gets one
  // line in the error log, with what is known of it; a row whose progress changes afterwards gets another.
  class Entry {
   public:
    Entry(SessionWatch& watch, const db::Connection& connection);
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    // Holds the row, or records its progress. Once the watch has given up on this session, the line comes at once.
    void Hold(const TEntrustData& row, Progress progress);

    // The thread no longer holds the row: its outcome is in the table, or the task has it again.
    void Settle(std::int32_t serial_no);

    // Puts the row's line in the error log, unless the watch has written one with the same outcome, and settles it.
    void PutOnRecord(const TEntrustData& row, std::string_view why);

    std::size_t Held() const;

   private:
    friend class SessionWatch;

    struct HeldRow {
      UnsettledRow shown;  // the status that the table should have
      Progress progress;
      std::string reason;  // of a refusal or a give-up
      std::string logged;  // the last line written for it
    };

    // The row's line, unless the same line has been written already. The callers hold mutex_.
    void Log(HeldRow& row);
    void LogHeld();

    SessionWatch& watch_;
    const db::Connection& connection_;
    mutable std::mutex mutex_;
    std::map<std::int32_t, HeldRow> held_;
    bool given_up_ = false;
    std::uint64_t reported_call_ = 0;  // the watch's own
    std::atomic<bool> telling_host_ = false;
    std::atomic<platform::Tick> telling_since_ = 0;
  };

  // For thread 1, once a second: the texts for the calls that have waited past their limit, each call once. What the
  // thread of such a call holds is put on record first. The shared connections of the system parameters and of the
  // settings are watched too. While a call of the settings keeps the host's window thread, a thread that waits for the
  // host to take a text waits with it: what it holds goes on record too.
  std::vector<std::string> Overdue();

  // Whether a call of the settings has waited more than a moment. The dialog makes its calls on the host's window
  // thread, which cannot take a text meanwhile.
  bool HostMayBeKept() const;

  // Marks the calling thread's session, if it has one, as waiting for the host to take a text, while it lasts.
  class TellingHost {
   public:
    TellingHost();
    ~TellingHost();
    TellingHost(const TellingHost&) = delete;
    TellingHost& operator=(const TellingHost&) = delete;

   private:
    Entry* entry_;
  };

  bool Empty() const;

  // Puts on record every row that a session holds, and from now on each one as soon as that session holds it. A
  // session that begins later is not given up.
  void GiveUp();

 private:
  TaskLog& log_;
  mutable std::mutex mutex_;
  std::vector<Entry*> entries_;
  std::uint64_t shared_query_reported_ = 0;
  std::uint64_t settings_reported_ = 0;
};

}  // namespace reentrust
