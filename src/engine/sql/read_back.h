// What the table holds of rows whose changes a count cannot prove, so that the table decides.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "engine/sql/db_session.h"

namespace reentrust {

// A row of treentrusts as it stands.
struct Stored {
  std::string status;
  double new_serial_no = 0;

  bool HasOutcomeOf(const TEntrustData& row) const {
    return status == row.c_reentrust_status && new_serial_no == row.l_new_entrust_serial_no;
  }
};

// By their numbers. A row that is gone is not among them. Safe to repeat.
std::map<std::int32_t, Stored> ReadBack(DbSession& db, std::span<const TEntrustData* const> rows);

}  // namespace reentrust
