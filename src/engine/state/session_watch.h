// What thread 1 sees of the task's database sessions.
//
// A driver keeps a thread for as long as the server keeps its connection open without answering: the limit of a
// statement is the server's to keep, and the server's kernel answers keep-alives even while its processes stand still.
// The watch is what still reaches the host meanwhile, and what puts on record the outcomes that such a thread holds.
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

  // One session's part, for as long as the session lasts. Only the session's own thread holds and settles outcomes.
  class Entry {
   public:
    Entry(SessionWatch& watch, const db::Connection& connection);
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    // An outcome that the thread is about to write. Once the watch has given up, it goes to the error log at once.
    void Hold(const TEntrustData& row);

    // The outcome is in the table, or the thread has put it on record itself.
    void Settle(std::int32_t serial_no);

   private:
    friend class SessionWatch;

    SessionWatch& watch_;
    const db::Connection& connection_;
    std::mutex mutex_;
    std::map<std::int32_t, UnsettledRow> held_;
    std::uint64_t reported_call_ = 0;  // the watch's own
  };

  // For thread 1, once a second: the texts for the calls that have waited past their limit, each call once. The shared
  // connection of the system parameters is watched too.
  std::vector<std::string> Overdue();

  bool Empty() const;

  // Puts every outcome that a session holds in the error log, and from now on each one as soon as it is held.
  void GiveUp();

 private:
  TaskLog& log_;
  mutable std::mutex mutex_;
  std::vector<Entry*> entries_;
  std::atomic<bool> given_up_ = false;
  std::uint64_t shared_query_reported_ = 0;
};

}  // namespace reentrust
