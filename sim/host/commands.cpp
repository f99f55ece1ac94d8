#include "commands.h"

#include <iostream>
#include <iterator>
#include <mutex>
#include <span>
#include <sstream>
#include <thread>

#include "guard.h"
#include "make_thread.h"
#include "platform/library.h"
#include "sim/message_centre/control.h"
#include "support/text.h"

namespace reentrust::sim {
namespace {

template <typename Function>
Function* MessageCentre(const char* name) {
  const auto library = platform::Library::Load(kMessageCentreLibrary);
  Function* function = library ? library->Find<Function>(name) : nullptr;
  if (!function) throw std::runtime_error("push and drop need the stand-in message centre");
  return function;
}

// The words are a topic and its fields.
void Push(std::span<std::string> words) {
  if (words.empty()) throw std::runtime_error("push needs a topic");
  std::vector<const char*> names;
  std::vector<const char*> values;
  for (std::string& field : words.subspan(1)) {
    const std::size_t equals = field.find('=');
    if (equals == 0 || equals == field.npos) throw std::runtime_error("not NAME=VALUE: " + field);
    field[equals] = '\0';
    names.push_back(field.c_str());
    values.push_back(field.c_str() + equals + 1);
  }
  MessageCentre<McPublishFunction>("McPublish")(words[0].c_str(), names.data(), values.data(),
                                                static_cast<std::int32_t>(names.size()));
}

void CarryOut(const std::string& line, const CommandReader::Commands& commands) {
  std::istringstream stream(platform::Utf8ToGbk(line));
  std::vector<std::string> words(std::istream_iterator<std::string>(stream), {});
  if (words.empty()) return;
  if (words[0] == "push") return Push(std::span(words).subspan(1));
  if (words[0] == "drop") return MessageCentre<McDropFunction>("McDrop")();
  const auto command = commands.find(words[0]);
  if (command == commands.end()) throw std::runtime_error("unknown command: " + words[0]);
  command->second();
}

}  // namespace

struct CommandReader::Shared {
  std::mutex mutex;
  std::optional<Commands> commands;  // none once the owner is gone
};

// A read of standard input cannot be interrupted, so the thread is left to end with the process. A line that memory
// cannot hold is thrown as such, and skipped. Input that cannot be read, as under nohup, is at its end: reading it
// again would only fail again.
CommandReader::CommandReader(Commands commands) : shared_(std::make_shared<Shared>()) {
  shared_->commands = std::move(commands);
  std::ios::sync_with_stdio(false);  // else the waiting thread would hold a lock that exit() wants
  std::cin.tie(nullptr);
  std::cin.exceptions(std::ios::badbit);
  MakeThread<std::thread>("reads the commands on standard input", [shared = shared_] {
    for (bool more = true; more;) {
      Guard([&] {
        std::cin.clear();
        std::string line;
        try {
          more = static_cast<bool>(std::getline(std::cin, line));
        } catch (const std::ios_base::failure& error) {
          more = false;
          PrintError(StrCat("standard input cannot be read (", error.code().message(),
                            "); the host takes no more commands, and runs until a signal stops it"));
        }
        const std::lock_guard lock(shared->mutex);
        if (more && shared->commands) CarryOut(line, *shared->commands);
      });
    }
  }).detach();
}

CommandReader::~CommandReader() {
  const std::lock_guard lock(shared_->mutex);
  shared_->commands.reset();
}

}  // namespace reentrust::sim
