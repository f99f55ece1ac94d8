#pragma once

#include "middleware/service_call.h"
#include "middleware/tuxedo.h"

namespace reentrust {

// The trading services as one thread reaches them.
class TradingServices {
 public:
  virtual ~TradingServices() = default;

  // Blocks until the service has answered or the call has failed.
  virtual CallResult CallService(const std::string& service, const std::string& request) = 0;
};

// One thread's Tuxedo session. That thread connects it, calls through it and disconnects it; the destructor does not.
class TReTuxedoService final : public TradingServices {
 public:
  explicit TReTuxedoService(const TuxedoClient& client) : client_(client) {}

  // These throw on failure. Disconnect does nothing unless the session is connected.
  void Connect();
  void Disconnect();

  CallResult CallService(const std::string& service, const std::string& request) override;

  bool Connected() const { return connected_; }

 private:
  TuxedoClient client_;
  bool connected_ = false;
  long context_ = 0;
};

}  // namespace reentrust
