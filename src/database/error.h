#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace reentrust::db {

// What the text of an error holds when the connection is gone, whichever database it led to.
inline constexpr std::string_view kConnectionLost = "ORA-03114";

// The database refused a statement, or cannot be reached.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The statement was not refused, and may well succeed when it is run again.
class Interrupted : public Error {
 public:
  using Error::Error;
};

// The connection broke or was not open. A change that was under way may or may not have been committed.
class ConnectionLost : public Interrupted {
 public:
  explicit ConnectionLost(const std::string& detail) : Interrupted(std::string(kConnectionLost) + ": " + detail) {}
};

// The statement ran out of time, most likely behind another program's lock. A change may have been committed even so.
class TimedOut : public Interrupted {
 public:
  using Interrupted::Interrupted;
};

// The database undid the statement to let another transaction go on.
class Deadlock : public Interrupted {
 public:
  using Interrupted::Interrupted;
};

// Also true of an error that quotes a ConnectionLost.
inline bool IsConnectionLost(const std::exception& error) {
  return std::string_view(error.what()).find(kConnectionLost) != std::string_view::npos;
}

inline bool IsInterrupted(const std::exception& error) {
  return dynamic_cast<const Interrupted*>(&error) || IsConnectionLost(error);
}

// A value is not of the kind that was asked for.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace reentrust::db
