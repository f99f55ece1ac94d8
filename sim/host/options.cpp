/*
 * Turns the command line and one environment variable into Options, or throws
 * std::invalid_argument, which Main answers with status 2. Options are read from left to right, so
 * a later one replaces an earlier one of the same name. The checks on the database wait until all
 * arguments are read, since it may come from either source.
 */
#include "options.h"

#include <stdexcept>

#include "platform/process.h"
#include "reentrust/messages.h"
#include "support/text.h"

namespace reentrust::sim {
namespace {

constexpr std::int32_t kMaxThreads = 256;

std::int32_t Number(std::string_view option, std::string_view text, std::int32_t most) {
  // Text that is no number becomes 0 and so fails the same check as a number below 1: "x" and "0"
  // give the same message.
  const std::int32_t number = ParseInt32(text).value_or(0);
  if (number < 1 || number > most) throw std::invalid_argument(StrCat(option, " takes a number from 1 to ", most));
  return number;
}

}  // namespace

const std::string_view kUsage = R"(Usage: reentrust-host --database CONNECTION [--task N] [--threads N]

Loads the re-entrust module from its own folder and runs it until SIGINT, SIGTERM or SIGHUP.

  --database CONNECTION  sqlite:PATH, or an ODBC connection string. The variable REENTRUST_DATABASE
                         may carry it instead, which keeps a password off the command line.
  --task N               the task number, under which its settings are kept (default 1)
  --threads N            the threads that run the task (default 7, which the default settings need)
  --help                 this text

Standard output has a line for each event:
  status KIND TEXT       5 a thread starts or ends, 6 error, 7 failure, 8 progress or hint
  message RECEIVER TEXT  a message for a user whose order was given up
  monitor basket|arbitrage RECEIVED QUERIED SUCCEEDED FAILED    the totals, on exit

Standard input takes a command on each line; its end, or a failure to read it, does not stop the host:
  push TOPIC NAME=VALUE ...  the message centre publishes one message
  drop                       the message centre cuts its connections
  settings                   opens the settings dialog
  stop                       stops the task, as SIGTERM does
  stop-on-close              stops the task as soon as the monitor window is not on show

Exit status: 0 after a clean stop, 1 when the task failed or a thread did not return within 55 s of the
task's taking the stop, 2 for a wrong command line.)";

Options ParseOptions(std::span<char* const> arguments) {
  // The variable is read first, so that --database overrides it.
  Options options{.database = platform::EnvironmentValue("REENTRUST_DATABASE")};
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view option = arguments[i];
    // Steps i on to the value, so the loop's own ++i then passes it: in "--task 5 --threads 3", i
    // goes from 0 to 1 for "5", then to 2. `option` still names the option in the message.
    // Whatever follows is taken as the value, even if it looks like an option.
    const auto value = [&] {
      if (++i == arguments.size()) throw std::invalid_argument(StrCat(option, " needs a value"));
      return platform::Utf8ToGbk(arguments[i]);
    };
    if (option == "--help") {
      // Returns at once, so help needs no database, and arguments after it are not looked at.
      return {.help = true};
    } else if (option == "--database") {
      options.database = value();
    } else if (option == "--task") {
      options.task = Number(option, value(), INT32_MAX);
    } else if (option == "--threads") {
      options.threads = Number(option, value(), kMaxThreads);
    } else {
      // Counts from 1 and includes values: in "--task 5 x" the message names argument 3.
      throw std::invalid_argument(StrCat("argument ", i + 1, " is not an option of this program"));
    }
  }
  if (options.database.empty()) throw std::invalid_argument("no database: give --database or set REENTRUST_DATABASE");
  // Measured in GBK, as published. Host appends a NUL, so the longest text allowed,
  // HOST_BLOCK_SIZE - 1 bytes, fills the block exactly.
  if (options.database.size() >= HOST_BLOCK_SIZE) throw std::invalid_argument("the connection string is too long");
  return options;
}

}  // namespace reentrust::sim
