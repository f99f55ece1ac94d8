#include "platform/window.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "platform/posix/message_queue.h"

namespace reentrust::platform {
namespace {

class Queue;

// Lives on the stack of a thread that waits in Send.
struct Reply {
  Queue* sender;
  bool answered = false;
  std::optional<std::intptr_t> answer;  // nothing when the window went first
};

struct Letter {
  WindowHandle window;
  Message message;
  Reply* reply;  // null when posted
};

struct WindowState {
  Queue* owner;
  const Window::Procedure* procedure;
  bool enabled = true;
};

using Lock = std::unique_lock<std::mutex>;

// One lock guards the table and every queue. No procedure runs under it.
std::mutex table_mutex;
std::unordered_map<WindowHandle, WindowState> table;
std::uint32_t windows_created = 0;

WindowState* FindState(WindowHandle window) {
  const auto found = table.find(window);
  return found == table.end() ? nullptr : &found->second;
}

// The messages that wait for one thread. Sent ones go ahead of posted ones.
class Queue {
 public:
  static Queue& OfThisThread() {
    thread_local Queue queue;
    return queue;
  }

  // A thread's windows end with it.
  ~Queue() {
    const Lock lock(table_mutex);
    std::erase_if(table, [this](const auto& entry) { return entry.second.owner == this; });
    Discard([](const Letter&) { return true; });
    if (descriptor_ >= 0) close(descriptor_);
  }

  void Push(const Letter& letter) {
    (letter.reply ? sent_ : posted_).push_back(letter);
    UpdateDescriptor();
    changed_.notify_one();
  }

  bool DeliverSent(Lock& lock) { return Deliver(sent_, lock); }
  bool DeliverPosted(Lock& lock) { return Deliver(posted_, lock); }

  template <typename Predicate>
  void Discard(Predicate matches) {
    std::erase_if(posted_, matches);
    std::erase_if(sent_, [&](const Letter& letter) {
      if (!matches(letter)) return false;
      Answer(*letter.reply, std::nullopt);
      return true;
    });
    UpdateDescriptor();
  }

  void WaitForChange(Lock& lock) { changed_.wait(lock); }

  void WaitForLetter(Lock& lock, std::chrono::microseconds timeout) {
    changed_.wait_for(lock, timeout, [this] { return !IsEmpty(); });
  }

  int Descriptor() {
    if (descriptor_ < 0) descriptor_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (descriptor_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
    UpdateDescriptor();
    return descriptor_;
  }

 private:
  static void Answer(Reply& reply, std::optional<std::intptr_t> answer) {
    reply.answered = true;
    reply.answer = answer;
    reply.sender->changed_.notify_one();
  }

  bool IsEmpty() const { return sent_.empty() && posted_.empty(); }

  // Takes one letter at a time, so that a modal loop inside the procedure finds the others still waiting.
  bool Deliver(std::deque<Letter>& letters, Lock& lock) {
    if (letters.empty()) return false;
    const Letter letter = letters.front();
    letters.pop_front();
    UpdateDescriptor();
    const Window::Procedure& procedure = *table.at(letter.window).procedure;
    lock.unlock();
    const std::intptr_t answer = procedure(letter.message);
    lock.lock();
    if (letter.reply) Answer(*letter.reply, answer);
    return true;
  }

  void UpdateDescriptor() {
    if (descriptor_ < 0 || readable_ != IsEmpty()) return;
    readable_ = !readable_;
    eventfd_t count = 1;
    if (readable_) {
      eventfd_write(descriptor_, count);
    } else {
      eventfd_read(descriptor_, &count);
    }
  }

  std::deque<Letter> sent_;
  std::deque<Letter> posted_;
  std::condition_variable changed_;
  int descriptor_ = -1;
  bool readable_ = false;
};

}  // namespace

Window::Window(Procedure procedure) : procedure_(std::move(procedure)) {
  static_assert(sizeof(WindowHandle) == 8, "a handle holds the process identifier and a counter");
  const Lock lock(table_mutex);
  handle_ = static_cast<WindowHandle>(getpid()) << 32 | ++windows_created;
  table.emplace(handle_, WindowState{&Queue::OfThisThread(), &procedure_});
}

Window::~Window() {
  const Lock lock(table_mutex);
  if (const auto node = table.extract(handle_)) {
    node.mapped().owner->Discard([this](const Letter& letter) { return letter.window == handle_; });
  }
}

std::optional<std::intptr_t> TrySend(WindowHandle window, const Message& message) {
  Queue& own = Queue::OfThisThread();
  Lock lock(table_mutex);
  const WindowState* state = FindState(window);
  if (!state) return std::nullopt;
  if (state->owner == &own) {
    const Window::Procedure& procedure = *state->procedure;
    lock.unlock();
    return procedure(message);
  }
  Reply reply{&own};
  state->owner->Push({window, message, &reply});
  while (!reply.answered) {
    if (!own.DeliverSent(lock)) own.WaitForChange(lock);
  }
  return reply.answer;
}

bool Post(WindowHandle window, const Message& message) {
  const Lock lock(table_mutex);
  const WindowState* state = FindState(window);
  if (state) state->owner->Push({window, message, nullptr});
  return state != nullptr;
}

bool WindowExists(WindowHandle window) {
  const Lock lock(table_mutex);
  return table.contains(window);
}

void SetWindowEnabled(WindowHandle window, bool enabled) {
  const Lock lock(table_mutex);
  if (WindowState* state = FindState(window)) state->enabled = enabled;
}

bool WindowIsEnabled(WindowHandle window) {
  const Lock lock(table_mutex);
  const WindowState* state = FindState(window);
  return state && state->enabled;
}

void DispatchMessages() {
  Queue& own = Queue::OfThisThread();
  Lock lock(table_mutex);
  while (own.DeliverSent(lock) || own.DeliverPosted(lock)) {
  }
}

void WaitForMessages(std::chrono::microseconds timeout) {
  Lock lock(table_mutex);
  Queue::OfThisThread().WaitForLetter(lock, timeout);
}

int MessageQueueDescriptor() {
  const Lock lock(table_mutex);
  return Queue::OfThisThread().Descriptor();
}

}  // namespace reentrust::platform
