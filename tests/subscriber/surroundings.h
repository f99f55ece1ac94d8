// What surrounds a subscriber: the message centre, the host's log, its ini files and the trading server.
#pragma once

#include <gmock/gmock.h>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "middleware/service_call.h"
#include "middleware/subscribe.h"
#include "platform/library.h"
#include "sim/message_centre/control.h"
#include "tests/common/fixtures.h"
#include "tests/common/scratch_registry.h"

namespace reentrust::test {

// Texts that any thread adds.
class Journal {
 public:
  void Add(std::string text);
  std::vector<std::string> Texts() const;

  // The texts, once there are at least `count`.
  std::vector<std::string> Await(std::size_t count) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> texts_;
};

// A sectioned SOH packet; `items` are the column names and then the values.
std::string Section(std::int32_t columns, const std::vector<std::string>& items);

// A library, once loaded, and the server's choice of cipher last for the process, so each test needs one of its own.
class Surroundings : public testing::Test {
 protected:
  static constexpr std::string_view kKeyMaterial =
      "[Security]\nKeyString3=for tests only!\n"
      "KeyMask1=8182838485868788898A8B8C8D8E8F90\nKeyMask2=0102030405060708090A0B0C0D0E0F10\n";

  Surroundings();

  // Puts a file in place until the test ends.
  void Place(const std::filesystem::path& path, std::string_view contents) { files_.emplace_back(path, contents); }
  void PlaceLibrary(std::string_view name, std::string_view contents);

  template <typename Function>
  static Function* Control(const char* name) {
    return platform::Library::Load(sim::kMessageCentreLibrary).value().Find<Function>(name);
  }

  static std::int32_t Publish(const char* topic, const char* name, const char* value);
  static void Drop() { Control<sim::McDropFunction>("McDrop")(); }
  static std::string SdkSetting(const char* section, const char* key);

  static void Connect(TSubscribe& subscriber);

  void SetDisableEncrypt(std::string_view value);

  Journal host_log_;
  Journal services_called_;
  CallResult server_answer_{-1, "no server"};

 private:
  ScratchRegistry registry_;
  std::deque<ScopedFile> files_;
};

}  // namespace reentrust::test
