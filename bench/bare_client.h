#pragma once

#include <string>

namespace reentrust::bench {

// The yardstick: the module's reads, claims and write-backs for every waiting basket row, in sequence on one
// connection, with the query thread's pause between reads and nothing else. It calls no service.
void RunBareClient(const std::string& connection_string);

}  // namespace reentrust::bench
