/*
 * Moves the task's settings between the host's settings store and the shared atomic fields, and
 * reports values that would stop orders from being processed. One table ties each field to its key
 * and fallback, and loading, saving and checking all walk it by position. Loads and saves open a
 * store of their own and register its connection in a mutex-guarded list, which SettingsCall scans
 * for the longest wait.
 */
#include "engine/settings.h"

#include <algorithm>
#include <mutex>
#include <span>

#include "support/host_files.h"
#include "support/text.h"
#include "support/tran_config.h"

namespace reentrust {
namespace {

struct Setting {
  // A reference to the live field, so assigning through the table changes what running threads
  // read next.
  std::atomic<std::int32_t>& field;
  std::string_view key;
  std::int32_t fallback;
  bool limits_rows = false;
};

constexpr std::string_view kSection = "REENTRUST";
// The order is relied on twice: SettingValues is matched to it by index, and BlockingSettings
// takes entries 0 and 1 as readers and 2 and 3 as their processors.
constexpr std::array<Setting, SettingValues().size()> kSettings = {{
    {gReentrustSetting.iEntMltQueryCount, "ENT_MLT_QUERY_COUNT", 1},
    {gReentrustSetting.iEntCmmtftrQueryCount, "ENT_CMMTFTR_QUERY_COUNT", 1},
    {gReentrustSetting.iEntMltDealCount, "ENT_MLT_DEAL_COUNT", 2},
    {gReentrustSetting.iEntCmmtftrDealCount, "ENT_CMMTFTR_DEAL_COUNT", 2},
    {gReentrustSetting.iNoMesQueryDelay, "NO_MES_QUERY_DELAY", 10},
    {gReentrustSetting.iOnceQueryCount, "ONCE_QUERY_COUNT", 1000, true},
    {gReentrustSetting.iBasketSvcCount, "BASKET_SVC_COUNT", 1000, true},
    {gReentrustSetting.iCallSvcFailCount, "CALL_SVC_FAIL_COUNT", 1},
}};

// The settings' connections in use: any thread may load or save them, the window thread among them.
struct {
  std::mutex mutex;
  std::vector<const db::Connection*> connections;
} in_use;

// Keeps a store's connection among those in use, for as long as it lasts.
class InUse {
 public:
  explicit InUse(const TTranConfig& store) : connection_(store.connection()) {
    const std::lock_guard lock(in_use.mutex);
    in_use.connections.push_back(&connection_);
  }
  // Waits for the mutex, so a connection cannot go away while SettingsCall is looking at it. For
  // this an InUse must be declared after its store, and so be destroyed before it.
  ~InUse() {
    const std::lock_guard lock(in_use.mutex);
    std::erase(in_use.connections, &connection_);
  }
  InUse(const InUse&) = delete;
  InUse& operator=(const InUse&) = delete;

 private:
  const db::Connection& connection_;
};

}  // namespace

SettingValues CurrentSettings() {
  SettingValues values;
  // Each field is loaded separately, so a snapshot taken during LoadConfig can mix old and new
  // values.
  std::ranges::transform(kSettings, values.begin(), [](const Setting& setting) { return setting.field.load(); });
  return values;
}

std::vector<std::string> BlockingSettings() {
  std::vector<std::string_view> keys;
  const auto none = [](const Setting& setting) { return setting.field < 1; };
  const bool no_threads = std::ranges::all_of(std::span(kSettings).first(4), none);
  for (std::size_t kind = 0; kind < 2; ++kind) {  // orders, combinations
    const Setting& reader = kSettings[kind];
    const Setting& processor = kSettings[kind + 2];
    if (no_threads) {
      // With all four thread counts below 1, reader and processor agree, and the mismatch test
      // below would report nothing.
      keys.insert(keys.end(), {reader.key, processor.key});
    } else if (none(reader) != none(processor)) {
      // Names the side that lacks threads: with 1 basket query thread and 0 processing threads, it
      // is ENT_MLT_DEAL_COUNT. A kind with neither is taken as switched off.
      keys.push_back((none(reader) ? reader : processor).key);
    }
  }
  for (const Setting& setting : kSettings) {
    if (setting.limits_rows && none(setting)) keys.push_back(setting.key);
  }
  if (keys.empty()) return {};
  if (!std::filesystem::exists(ServerInfoPath())) {
    return {StrCat("找不到配置文件", platform::PathToGbk(ServerInfoPath()), "，各配置项均为0，撤补委托不会被处理。")};
  }
  std::vector<std::string> texts;
  for (const std::string_view key : keys)
    texts.push_back(StrCat("配置项[", key, "]小于1，撤补委托不会被处理，请修改配置。"));
  return texts;
}

void LoadConfig() {
  if (!std::filesystem::exists(ServerInfoPath())) return;
  TTranConfig store(ServerInfoPath(), gTaskNo, gConnectionString);
  const InUse watched(store);
  for (const Setting& setting : kSettings) setting.field = store.ReadInteger(kSection, setting.key, setting.fallback);
}

void SaveConfig(const SettingValues& values) {
  if (!std::filesystem::exists(ServerInfoPath())) {
    throw std::runtime_error(StrCat("找不到配置文件", platform::PathToGbk(ServerInfoPath()), "，配置未保存。"));
  }
  TTranConfig store(ServerInfoPath(), gTaskNo, gConnectionString);
  const InUse watched(store);
  store.AllOrNothing([&] {
    for (std::size_t i = 0; i < values.size(); ++i) store.WriteInteger(kSection, kSettings[i].key, values[i]);
  });
  // Opens a second store while the first is still registered. This cannot deadlock on the list's
  // mutex, which InUse holds only while adding or removing.
  LoadConfig();
}

db::Connection::Call SettingsCall() {
  const std::lock_guard lock(in_use.mutex);
  db::Connection::Call longest;
  for (const db::Connection* connection : in_use.connections) {
    const db::Connection::Call call = connection->Current();
    if (call.number != 0 && (longest.number == 0 || call.waited > longest.waited)) longest = call;
  }
  return longest;
}

}  // namespace reentrust
