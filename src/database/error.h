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

// The connection broke or was not open. A change that was under way may or may not have been committed.
class ConnectionLost : public Error {
 public:
  explicit ConnectionLost(const std::string& detail) : Error(std::string(kConnectionLost) + ": " + detail) {}
};

// Also true of an error that quotes a ConnectionLost.
inline bool IsConnectionLost(const std::exception& error) {
  return std::string_view(error.what()).find(kConnectionLost) != std::string_view::npos;
}

// A value is not of the kind that was asked for.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace reentrust::db
