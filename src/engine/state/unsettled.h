// The line that an operator searches for: the task has let go of a row that may still be '7' in the table.
#pragma once

#include <string>
#include <string_view>

#include "engine/model/entrust_data.h"
#include "engine/state/task_log.h"

namespace reentrust {

// All that the task knows of a row's outcome, in a copy that another thread may read.
struct UnsettledRow {
  UnsettledRow(const TEntrustData& row)
      : l_reentrust_serial_no(row.l_reentrust_serial_no),
        c_reentrust_status(row.c_reentrust_status),
        l_new_entrust_serial_no(row.l_new_entrust_serial_no),
        l_re_cancel_serial_no(row.l_re_cancel_serial_no) {}

  // The line's text after its reason.
  std::string Fields() const {
    return StrCat("，请人工核对。[l_reentrust_serial_no=", l_reentrust_serial_no,
                  "][c_reentrust_status=", c_reentrust_status, "][l_new_entrust_serial_no=", l_new_entrust_serial_no,
                  "][l_re_cancel_serial_no=", l_re_cancel_serial_no, "]");
  }

  std::int32_t l_reentrust_serial_no;
  std::string c_reentrust_status;  // what the table should have
  std::int32_t l_new_entrust_serial_no;
  std::int32_t l_re_cancel_serial_no;
};

// Why the table may lack an outcome that the task had.
inline constexpr std::string_view kNotWritten = "反填撤补表失败";

// How far a row that a thread holds has come, for its line should the thread never come back.
enum class Progress {
  kClaiming,    // the claim has not answered yet: not sent
  kNotSent,     // ours, and not sent
  kGivingBack,  // ours, not sent, and given back by the stop
  kSent,        // the request has left, and no reply has come
  kUnknown,     // the reply does not tell whether it was placed
  kRefused,     // not placed; the retry rule has yet to decide
  kRetrying,    // a request has left and failed, and the row waits to be sent again
  kSettling,    // the row's status and new serial number are its outcome, on their way into the table
};

}  // namespace reentrust
