// How a change that did not reach the table is put on record.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/state/unsettled.h"

namespace reentrust {

// Returns the text that it wrote to the error log.
inline std::string LogUpdateError(TaskLog& log, std::string_view routine, std::string_view statement,
                                  const std::exception& error) {
  const std::string text = StrCat(routine, "更新数据库出错，SQL =[ ", statement, "],错误信息:", error.what());
  log.WriteErrorLog(text);
  return text;
}

}  // namespace reentrust
