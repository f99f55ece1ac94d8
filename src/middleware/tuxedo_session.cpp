/*
 * Connect keeps the handle of the context that TuxInit set up, and Disconnect selects that context
 * again before ending it, so that tpterm acts on this session's own.
 */
#include "middleware/tuxedo_session.h"

#include <stdexcept>

#include "support/text.h"

namespace reentrust {

void TReTuxedoService::Connect() {
  if (const std::optional<std::string> error = TuxInit(client_)) throw std::runtime_error(*error);
  if (client_.tpgetctxt) client_.tpgetctxt(&context_, 0);
  connected_ = true;
}

void TReTuxedoService::Disconnect() {
  if (!connected_) return;
  try {
    if (client_.tpsetctxt) client_.tpsetctxt(context_, 0);
    client_.tpterm();
  } catch (const std::exception& error) {
    throw std::runtime_error(StrCat("Tuxedo断开连接时异常：", error.what()));
  }
  // An exception above skips this, so the session then still counts as connected.
  context_ = 0;
  connected_ = false;
}

CallResult TReTuxedoService::CallService(const std::string& service, const std::string& request) {
  return TracedCallServiceB(service, request, 0, 1024, 1);
}

}  // namespace reentrust
