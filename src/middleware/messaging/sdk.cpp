#include "middleware/messaging/sdk.h"

#include <stdexcept>

#include "platform/library.h"
#include "support/text.h"

namespace reentrust::sdk {
namespace {

using platform::Library;

Library LoadSdk() {
  const std::optional<Library> library = Library::Load("R8SDK.dll");
  if (!library) throw std::runtime_error("R8SDK.dll找不到");
  return *library;
}

const Library& Sdk() {
  static const Library library = LoadSdk();  // a throw leaves it to the next call
  return library;
}

template <typename Function, typename... Arguments>
auto Make(const char* name, Arguments... arguments) {
  Function* factory = Sdk().Find<Function>(name);
  if (!factory) throw std::runtime_error(StrCat("R8SDK.dll中找不到函数", name));
  auto* object = factory(arguments...);
  return SdkRef<std::remove_pointer_t<decltype(object)>>(object);
}

}  // namespace

SdkRef<IConfigInterface> NewConfig() { return Make<NewConfigFunction>("NewConfig"); }

SdkRef<IConnectionInterface> NewConnection(IConfigInterface& config) {
  return Make<NewConnectionFunction>("NewConnection", &config);
}

SdkRef<IESBMessage> NewESBMessage() { return Make<NewESBMessageFunction>("NewESBMessage", 1); }

SdkRef<ISubscribeParameter> NewSubscribeParam() { return Make<NewSubscribeParamFunction>("NewSubscribeParam"); }

SdkRef<IZ4UnPacker> NewUnPacker(std::string_view packed) {
  return Make<NewUnPackerFunction>("NewUnPacker", packed.data(), static_cast<std::int32_t>(packed.size()));
}

}  // namespace reentrust::sdk
