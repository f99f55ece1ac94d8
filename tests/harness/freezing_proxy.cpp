/*
 * Relays bytes between clients and a server on loopback, and can stop doing so without closing a
 * connection. The constructor listens on a port of its own and puts it into the connection string
 * in place of the server's. One thread accepts clients and starts a relay thread for each, which
 * owns both sockets of its pair. The threads share the flags frozen_ and ending_, which they look
 * at between short polls, and the trigger text, which is guarded by mutex_.
 */
#include "tests/harness/freezing_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/posix/descriptor.h"

namespace reentrust::test {
namespace {

using platform::Checked;
using platform::Descriptor;

constexpr int kPollMs = 20;  // how soon a relay sees that it is frozen, thawed or ending

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// The caller owns the result. Until Release, a throw closes the socket.
int Connect(int port) {
  Descriptor socket(Checked(::socket(AF_INET, SOCK_STREAM, 0), "socket"));
  const sockaddr_in address = Loopback(port);
  Checked(connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), "connect");
  return socket.Release();
}

// False at the end of the side.
bool Read(int from, std::string& chunk) {
  std::array<char, 65536> buffer;
  const ssize_t size = read(from, buffer.data(), buffer.size());
  chunk.assign(buffer.data(), static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
  return size > 0;
}

// Loops because write may take only part of the chunk. False means that the side can no longer be
// written to.
bool Write(int to, std::string_view chunk) {
  for (std::size_t sent = 0; sent < chunk.size();) {
    const ssize_t written = write(to, chunk.data() + sent, chunk.size() - sent);
    if (written <= 0) return false;
    sent += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

FreezingProxy::FreezingProxy(const std::string& connection_string) {
  constexpr std::string_view kPort = "Port=";
  const std::size_t at = connection_string.find(kPort);
  if (at == connection_string.npos) throw std::invalid_argument("the connection string names no port");
  const std::size_t digits = at + kPort.size();
  // If the port comes last there is no semicolon and end is npos; substr and replace both cut the
  // oversized length at the end of the string.
  const std::size_t end = connection_string.find(';', digits);
  server_port_ = std::stoi(connection_string.substr(digits, end - digits));

  Descriptor listener(Checked(socket(AF_INET, SOCK_STREAM, 0), "socket"));
  // Port 0 lets the kernel pick a free one, which getsockname then reads back.
  sockaddr_in address = Loopback(0);
  Checked(bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), "bind");
  Checked(listen(listener.get(), 64), "listen");
  socklen_t size = sizeof address;
  Checked(getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &size), "getsockname");
  connection_string_ = connection_string;
  connection_string_.replace(digits, end - digits, std::to_string(ntohs(address.sin_port)));
  listener_ = listener.Release();
  acceptor_ = std::thread([this] { Accept(); });
}

FreezingProxy::~FreezingProxy() {
  ending_ = true;
  // The acceptor goes first: once it has ended, nothing adds to relays_, and the loop below can
  // walk it without the lock.
  acceptor_.join();
  for (std::thread& relay : relays_) relay.join();
  close(listener_);
}

void FreezingProxy::Accept() {
  while (!ending_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The timeout lets the loop notice ending_ when no client comes.
    if (poll(&waiting, 1, kPollMs) <= 0) continue;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    try {
      const int server = Connect(server_port_);
      const std::lock_guard lock(mutex_);
      relays_.emplace_back([this, client, server] { Relay(client, server); });
    } catch (const std::system_error&) {
      // Without a server behind it the client is dropped, so that it sees an end and does not
      // wait.
      close(client);
    }
  }
}

void FreezingProxy::FreezeAt(std::string text, int passing) {
  const std::lock_guard lock(mutex_);
  trigger_ = std::move(text);
  passing_ = passing;
}

bool FreezingProxy::Triggers(std::string_view chunk) {
  const std::lock_guard lock(mutex_);
  // The order of the tests matters: passing_ is counted down only for a chunk that holds the text.
  // With passing 2, the first two such chunks go on and the third freezes the proxy.
  if (trigger_.empty() || chunk.find(trigger_) == chunk.npos || passing_-- > 0) return false;
  // Disarmed, so that the withheld message and later ones like it do not freeze the proxy again.
  trigger_.clear();
  frozen_ = true;
  return true;
}

// Returning closes both ends, so when one side finishes the other sees it too.
void FreezingProxy::Relay(int client, int server) {
  const Descriptor client_end(client);
  const Descriptor server_end(server);
  std::array<pollfd, 2> sides{{{client, POLLIN, 0}, {server, POLLIN, 0}}};
  std::string withheld;  // the message that froze the proxy
  std::string chunk;
  while (!ending_) {
    if (frozen_) {
      poll(nullptr, 0, kPollMs);
      continue;
    }
    // Reached only after a thaw. The exchange empties withheld, so the message goes out once, and
    // before anything the client sent later.
    if (!withheld.empty() && !Write(server, std::exchange(withheld, {}))) return;
    if (poll(sides.data(), sides.size(), kPollMs) <= 0) continue;
    if (sides[0].revents) {
      if (!Read(client, chunk)) return;
      if (Triggers(chunk)) {
        withheld = chunk;
        continue;
      }
      if (!Write(server, chunk)) return;
    }
    if (sides[1].revents && !(Read(server, chunk) && Write(client, chunk))) return;
  }
}

}  // namespace reentrust::test
