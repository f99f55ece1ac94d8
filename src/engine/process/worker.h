#pragma once

#include "engine/rules/classify.h"
#include "engine/rules/pack.h"
#include "engine/sql/db_session.h"
#include "engine/state/task_state.h"
#include "middleware/tuxedo_session.h"

namespace reentrust {

// What one processing thread works with.
struct Worker {
  TaskState& task;
  int index;
  DbSession& db;
  TradingServices& services;
  const ServiceLibrary& library;

  // As read at the start of the pass, so that a row is classified, packed and sent under the same values.
  SystemParameters parameters;

  TaskLog& log() const { return task.log; }
  OrderTraits Traits(const TEntrustData& row) const { return TraitsOf(row, parameters.FsSys70013); }
  PackContext Packing() const { return {task.reference, parameters.FsSys70013, parameters.FsSys70002, task.log}; }

  // How the host's texts name this thread.
  std::string Name() const { return StrCat("补单委托数据处理线程[", index, "]"); }
};

}  // namespace reentrust
