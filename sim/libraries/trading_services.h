// Stand-ins for the trading services. They place every order that has an amount, unless its reference says otherwise.
//
// The reference is the order's vc_third_reff: NAME, or NAME:VERDICT,VERDICT,... with one verdict for each attempt. The
// last one holds for any further attempt.
//
//   ok       placed
//   risk     refused by risk control, code 499999
//   short    refused for lack of funds, code 799999
//   refuse   refused with another code
//   fail     not placed, and the call fails; the other orders of its basket are still dealt with and reported
//   reject   the same, but the call is answered with a non-zero "ErrCode"
//   garble   placed, but the reply cannot be read
//   omit     placed, but a basket's reply does not mention it
//
// Three environment variables serve whoever checks on the module:
//
//   REENTRUST_SIM_JOURNAL       a file that gets a line for each order before the reply leaves, with tabs between: the
//                               time in microseconds since 1970, the service, NAME, the new serial number or 0, and
//                               "reported" or "unreported"
//   REENTRUST_SIM_REQUESTS      a file that gets a line for each call: the service, a tab and the request
//   REENTRUST_SIM_FIRST_SERIAL  the first new serial number; 900001 by default
#pragma once

#include <cstdint>
#include <string>

namespace reentrust::sim {

struct Answer {
  std::int32_t code;  // 0 when the service answered
  std::string text;
};

// Any thread may call it.
Answer Serve(const std::string& service, const std::string& request);

}  // namespace reentrust::sim
