// The Tuxedo workstation client, and the set-up of a context for the calling thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reentrust/libraries.h"
#include "support/host_files.h"

namespace reentrust {

// An entry is null when its library or its function is missing.
struct TuxedoClient {
  tpinitFunction* tpinit = nullptr;
  tptermFunction* tpterm = nullptr;
  tpallocFunction* tpalloc = nullptr;
  tpfreeFunction* tpfree = nullptr;
  gettperrnoFunction* gettperrno = nullptr;
  tpstrerrorFunction* tpstrerror = nullptr;
  tpgetctxtFunction* tpgetctxt = nullptr;
  tpsetctxtFunction* tpsetctxt = nullptr;
};

// Finds the client's functions. Without the client it throws for the hosts that cannot do without, and gives an empty
// table for any other.
TuxedoClient BindTuxedo(std::string_view host_name = HostName());

// Ends the calling thread's context, if it has one, and sets up a new one. Returns the error text when the last of the
// tries failed; throws when the client is missing. Several threads may do this at once.
std::optional<std::string> TuxInitEx(const TuxedoClient& client, int tries);

inline std::optional<std::string> TuxInit(const TuxedoClient& client) { return TuxInitEx(client, 5); }

// The address by which the client names itself; "0.0.0.0", and a line in the service-call log, when it cannot be had.
std::string GetComputerLocalIP();

// Asks the address library for the address of `family`, 4 or 6. Throws when the library or its function is missing.
std::string QueryLocalIP(int family);

}  // namespace reentrust
