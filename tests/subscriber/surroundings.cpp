#include "tests/subscriber/surroundings.h"

#include "platform/process.h"
#include "support/soh_packet.h"
#include "support/text_out.h"

// Without this export every service call would start a log beside the executable.
REENTRUST_EXPORT void REENTRUST_STDCALL running_log(const char*, const char*, const char*) {}

namespace reentrust::test {

void Journal::Add(std::string text) {
  const std::lock_guard lock(mutex_);
  texts_.push_back(std::move(text));
}

std::vector<std::string> Journal::Texts() const {
  const std::lock_guard lock(mutex_);
  return texts_;
}

std::vector<std::string> Journal::Await(std::size_t count) const {
  EXPECT_TRUE(WaitUntil([&] { return Texts().size() >= count; }));
  return Texts();
}

std::string Section(std::int32_t columns, const std::vector<std::string>& items) {
  TPackEx packet;
  packet.BeginSection(columns, static_cast<std::int32_t>(items.size()) / columns - 1);
  for (const std::string& item : items) packet.AddValue(item);
  return packet.Buffer();
}

Surroundings::Surroundings() {
  static Surroundings* current;
  current = this;
  const auto log = [](const char* text) { current->host_log_.Add(text); };
  const auto serve = [](const char* service, const char*, TextOut* reply) {
    current->services_called_.Add(service);
    Assign(reply, current->server_answer_.reply);
    return current->server_answer_.code;
  };
  PlaceLibrary(sim::kMessageCentreLibrary, FileContents(SDK_LIBRARY));
  for (const char* name : {"pubfunmodel.dll", "v5pubfunc.dll"}) {
    PlaceLibrary(name, FileContents(RELAY_LIBRARY));
    using SetHandlers = void(void (*)(const char*), CallServiceEFunction*);
    platform::Library::Load(name).value().Find<SetHandlers>("SetHandlers")(log, serve);
  }
}

void Surroundings::PlaceLibrary(std::string_view name, std::string_view contents) {
  const std::filesystem::path extension = std::filesystem::path(SDK_LIBRARY).extension();
  Place((platform::ExecutableFolder() / name).replace_extension(extension), contents);
}

std::int32_t Surroundings::Publish(const char* topic, const char* name, const char* value) {
  return Control<sim::McPublishFunction>("McPublish")(topic, &name, &value, 1);
}

std::string Surroundings::SdkSetting(const char* section, const char* key) {
  std::string value;
  TextOut out = TextInto(value);
  Control<sim::McSettingFunction>("McSetting")(section, key, &out);
  return value;
}

void Surroundings::Connect(TSubscribe& subscriber) {
  subscriber.Servers = sim::kMessageCentreAddress;
  subscriber.Connect();
}

void Surroundings::SetDisableEncrypt(std::string_view value) {
  registry_.Set("Software\\Trade\\Login", "DisableEncrypt", value);
}

}  // namespace reentrust::test
