#include "tests/harness/freezing_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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

int Connect(int port) {
  Descriptor socket(Checked(::socket(AF_INET, SOCK_STREAM, 0), "socket"));
  const sockaddr_in address = Loopback(port);
  Checked(connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), "connect");
  return socket.Release();
}

// False at the end of either side.
bool Pass(int from, int to) {
  std::array<char, 65536> buffer;
  const ssize_t size = read(from, buffer.data(), buffer.size());
  for (ssize_t sent = 0, written = 0; sent < size; sent += written) {
    written = write(to, buffer.data() + sent, static_cast<std::size_t>(size - sent));
    if (written <= 0) return false;
  }
  return size > 0;
}

}  // namespace

FreezingProxy::FreezingProxy(const std::string& connection_string) {
  constexpr std::string_view kPort = "Port=";
  const std::size_t at = connection_string.find(kPort);
  if (at == connection_string.npos) throw std::invalid_argument("the connection string names no port");
  const std::size_t digits = at + kPort.size();
  const std::size_t end = connection_string.find(';', digits);
  server_port_ = std::stoi(connection_string.substr(digits, end - digits));

  Descriptor listener(Checked(socket(AF_INET, SOCK_STREAM, 0), "socket"));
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
  acceptor_.join();
  for (std::thread& relay : relays_) relay.join();
  close(listener_);
}

void FreezingProxy::Accept() {
  while (!ending_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, kPollMs) <= 0) continue;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    try {
      const int server = Connect(server_port_);
      const std::lock_guard lock(mutex_);
      relays_.emplace_back([this, client, server] { Relay(client, server); });
    } catch (const std::system_error&) {
      close(client);
    }
  }
}

void FreezingProxy::Relay(int client, int server) {
  const Descriptor client_end(client);
  const Descriptor server_end(server);
  std::array<pollfd, 2> sides{{{client, POLLIN, 0}, {server, POLLIN, 0}}};
  while (!ending_) {
    if (frozen_) {
      poll(nullptr, 0, kPollMs);
      continue;
    }
    if (poll(sides.data(), sides.size(), kPollMs) <= 0) continue;
    if ((sides[0].revents && !Pass(client, server)) || (sides[1].revents && !Pass(server, client))) return;
  }
}

}  // namespace reentrust::test
