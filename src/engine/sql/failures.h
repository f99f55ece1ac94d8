// How a change that did not reach the table is put on record.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/model/entrust_data.h"
#include "engine/state/task_log.h"

namespace reentrust {

// Returns the text that it wrote to the error log.
inline std::string LogUpdateError(TaskLog& log, std::string_view routine, std::string_view statement,
                                  const std::exception& error) {
  const std::string text = StrCat(routine, "更新数据库出错，SQL =[ ", statement, "],错误信息:", error.what());
  log.WriteErrorLog(text);
  return text;
}

// The line that an operator searches for: the task has let go of a row that may still be '7' in the table. It holds all
// that the task knows of the outcome.
inline void LogUnsettled(TaskLog& log, const TEntrustData& row, std::string_view why) {
  log.WriteErrorLog("[Unsettled]", why, "，请人工核对。[l_reentrust_serial_no=", row.l_reentrust_serial_no,
                    "][c_reentrust_status=", row.c_reentrust_status,
                    "][l_new_entrust_serial_no=", row.l_new_entrust_serial_no,
                    "][l_re_cancel_serial_no=", row.l_re_cancel_serial_no, "]");
}

}  // namespace reentrust
