/*
 * Keeps a set of serial numbers that grows with each Add until Prune cuts it back to the highest
 * ones; each method holds the list's own lock from start to end.
 */
#include "engine/state/serial_set.h"

namespace reentrust {
namespace {

constexpr std::size_t kMostKept = 1'000'000;
constexpr std::size_t kKeptAfterPruning = 500'000;

}  // namespace

bool SerialSet::Add(std::int64_t serial_no) {
  const auto lock = serial_nos_.Lock();
  return serial_nos_.Add(serial_no);
}

void SerialSet::Remove4ReEntrustList(std::int32_t serial_no) {
  const auto lock = serial_nos_.Lock();
  serial_nos_.Delete(serial_no);
  log_.WriteDetailLog("[Remove4ReEntrustList]移除序号：[", serial_no, "]");
}

void SerialSet::Prune() {
  const auto lock = serial_nos_.Lock();
  if (serial_nos_.Count() <= kMostKept) return;
  log_.WriteDetailLog("[Remove4ReEntrustList]FReEntrustSerialNoList.Count=[", serial_nos_.Count(), "] > ", kMostKept);
  while (serial_nos_.Count() > kKeptAfterPruning) {
    // Relies on the list giving its smallest key at index 0. A count of 1,000,001 leads to 500,001
    // deletions, while one of exactly 1,000,000 has already returned.
    const std::int64_t lowest = serial_nos_.Items(0).first;
    serial_nos_.Delete(lowest);
    log_.WriteDetailLog("[Remove4ReEntrustList]移除序号：[", lowest, "]");
  }
  log_.WriteDetailLog("[Remove4ReEntrustList]处理后FReEntrustSerialNoList.Count=[", serial_nos_.Count(), "] ");
}

void SerialSet::Clear() {
  const auto lock = serial_nos_.Lock();
  serial_nos_.Clear();
}

}  // namespace reentrust
