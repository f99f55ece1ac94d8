// Stands in for the address library: the machine's address is always the loopback one.
#include <string_view>

#include "reentrust/libraries.h"

REENTRUST_EXPORT int32_t REENTRUST_STDCALL get_ip(int32_t family, char* address, char*) {
  std::string_view(family == 6 ? "::1" : "127.0.0.1").copy(address, GET_IP_BUFFER_SIZE - 1);
  return 0;
}
