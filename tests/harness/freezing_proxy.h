#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace reentrust::test {

// Stands between the clients and a database server on loopback. Frozen, it passes nothing on but keeps every
// connection open, which is what a server whose processes stand still looks like to its clients: their kernel's TCP
// still answers, and nothing else does.
class FreezingProxy {
 public:
  // `connection_string` names the server's port with "Port=".
  explicit FreezingProxy(const std::string& connection_string);
  ~FreezingProxy();
  FreezingProxy(const FreezingProxy&) = delete;
  FreezingProxy& operator=(const FreezingProxy&) = delete;

  // The same, but through the proxy.
  const std::string& connection_string() const { return connection_string_; }

  void Freeze() { frozen_ = true; }
  void Thaw() { frozen_ = false; }

  // Freezes as a message from a client that holds `text` goes by, after `passing` such messages have gone on, and
  // passes that message on only at the thaw: the server has not seen it, and the client waits for its answer.
  void FreezeAt(std::string text, int passing = 0);

  bool frozen() const { return frozen_; }

 private:
  void Accept();
  bool Triggers(std::string_view chunk);
  void Relay(int client, int server);

  int server_port_ = 0;
  int listener_ = -1;
  std::string connection_string_;
  std::atomic<bool> frozen_ = false;
  std::atomic<bool> ending_ = false;
  std::mutex mutex_;
  std::string trigger_;  // under mutex_, with the next
  int passing_ = 0;
  std::vector<std::thread> relays_;
  std::thread acceptor_;
};

}  // namespace reentrust::test
