// The task's eight settings, and the values that the whole module shares.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/connection.h"

namespace reentrust {

// Any thread reads a field at any time, so a saved change reaches the running threads at its next use. The thread
// counts matter only when the task starts.
struct TReentrustSetting {
  std::atomic<std::int32_t> iEntMltQueryCount;      // basket query threads
  std::atomic<std::int32_t> iEntCmmtftrQueryCount;  // combination query threads
  std::atomic<std::int32_t> iEntMltDealCount;       // basket processing threads
  std::atomic<std::int32_t> iEntCmmtftrDealCount;   // combination processing threads
  std::atomic<std::int32_t> iNoMesQueryDelay;       // seconds between reads when no push comes
  std::atomic<std::int32_t> iOnceQueryCount;        // rows in one read
  std::atomic<std::int32_t> iBasketSvcCount;        // orders in one basket request
  std::atomic<std::int32_t> iCallSvcFailCount;      // attempts before a row is given up
};

// The settings in the order of the fields above.
using SettingValues = std::array<std::int32_t, 8>;

// All zero until the first load.
inline TReentrustSetting gReentrustSetting;

// Set by InitTollvane before any worker thread starts.
inline std::int32_t gTaskNo;
inline std::string gConnectionString;

// How many threads the host runs for the task; thread 1 asks.
inline std::int32_t gHostThreadCount;

SettingValues CurrentSettings();

// What keeps orders from being processed: a row limit below 1, a kind of order that has threads to read it but none
// to process it or the reverse, or no threads at all; or the missing settings file, which makes all of these 0. Texts
// for the host.
std::vector<std::string> BlockingSettings();

// Fills gReentrustSetting from the settings store. Without the host's settings file it changes nothing.
void LoadConfig();

// Stores all the values or none, and loads them again. Without the host's settings file it throws an error that names
// the file.
void SaveConfig(const SettingValues& values);

// The call that has waited longest of those that the settings' connections have under way, for a thread that watches
// them; number 0 when there is none. The dialog's thread is one of theirs.
db::Connection::Call SettingsCall();

}  // namespace reentrust
