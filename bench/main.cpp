// Measures the real module in the real host, with the default settings and services that answer at once.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <thread>

#include "bare_client.h"
#include "engine/state/serial_set.h"
#include "support/tag_packet.h"
#include "tests/harness/host_process.h"

namespace reentrust::bench {
namespace {

using namespace std::chrono_literals;
using test::Backend;
using MakeOrder = decltype(&test::Stock);

// The steady clock keeps a change of the system time out of the result.
double SecondsFor(const std::function<void()>& action) {
  const auto start = std::chrono::steady_clock::now();
  action();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writes one row of a Markdown table. The flush brings each result out at once, so it stays
// visible if a later measurement throws.
void Print(std::string_view measure, const auto&... result) {
  std::printf("| %-56s | %-42s |\n", std::string(measure).c_str(), StrCat(result...).c_str());
  std::fflush(stdout);
}

const char* NameOf(Backend backend) { return backend == Backend::kSqlite ? "SQLite" : "PostgreSQL"; }

// A database with orders whose cancellations are not confirmed yet.
class Book {
 public:
  // Serial numbers run from 1 to count without gaps, so count is also the newest one. Status 0
  // keeps the rows from being picked up until they are cancelled.
  Book(Backend backend, MakeOrder make_order, std::int32_t count) : database_(backend), count_(count) {
    std::vector<test::Order> orders;
    for (std::int32_t serial_no = 1; serial_no <= count; ++serial_no) {
      orders.emplace_back(make_order(serial_no, "")).status = "0";
    }
    database_.Add(orders);
  }

  const std::string& connection_string() const { return database_.connection_string(); }

  // The analyze refreshes the planner's statistics, which the bulk update has just made stale.
  void CancelAll() { database_.Execute("update treentrusts set c_reentrust_status = '6'; analyze"); }

  void Cancel(std::int32_t serial_no) {
    database_.Execute(
        StrCat("update treentrusts set c_reentrust_status = '6' where l_reentrust_serial_no = ", serial_no));
  }

  // Rows are read oldest first, so this asks about the newest until that is done, and only then about all.
  void AwaitDone(std::int32_t newest) {
    const std::string status =
        StrCat("select c_reentrust_status from treentrusts where l_reentrust_serial_no = ", newest);
    if (!test::WaitUntil([&] { return database_.Text(status) == "5" && database_.Unsettled() == 0; }, 600s)) {
      throw std::runtime_error("the orders were not replaced");
    }
  }

  void CheckAllPlaced() {
    // Two orders that share a number count once and a null counts not at all, so either one makes
    // the total fall short of count_.
    const auto placed =
        database_.Query("select count(distinct l_entrust_serial_no) from treentrusts where c_reentrust_status = '5'");
    if (placed.At(0, 0).AsInteger() != count_) throw std::runtime_error("not every order was placed");
  }

 private:
  test::TestDatabase database_;
  std::int32_t count_;
};

// A host whose threads have all taken their roles and found nothing to do.
struct IdleHost : test::HostProcess {
  // The book's orders must still be unconfirmed here, or the module would begin on them before the
  // clock starts.
  explicit IdleHost(const Book& book) {
    StartTask(book.connection_string());
    if (!WaitForOutput("线程开始运行", 7)) throw std::runtime_error("the threads did not start");
    std::this_thread::sleep_for(300ms);
  }

  std::string Proc(std::string_view file) const { return test::FileContents(StrCat("/proc/", pid(), '/', file)); }

  // VmHWM is the largest resident size so far, in kB: 204800 gives 200 MB. The 6 skips the label,
  // and stod skips the blanks after it.
  double PeakMegabytes() const {
    const std::string status = Proc("status");
    return std::stod(status.substr(status.find("VmHWM:") + 6)) / 1024;
  }

  // Counted from 0, fields 13 and 14 are the user and system time in clock ticks: 150 and 50 at
  // 100 ticks a second make 2 s. The positions hold only while the command name, field 1, contains
  // no blank.
  double CpuSeconds() const {
    const std::string stat = Proc("stat");
    const auto fields = Split(stat, ' ');
    return (ParseDouble(fields.at(13)).value() + ParseDouble(fields.at(14)).value()) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
  }
};

struct Burst {
  double rows_per_second;
  double peak_megabytes;
};

// Host start and the cancelling update stay outside the timed part, which runs from one push until
// the newest order is done and nothing is unsettled. That push names order 1 only; the module has
// to find the others in the database. The host is declared after the book, so it ends before its
// database goes.
Burst ThroughModule(Backend backend, MakeOrder make_order, std::int32_t count) {
  Book book(backend, make_order, count);
  IdleHost host(book);
  book.CancelAll();
  const double seconds = SecondsFor([&] {
    host.Push(make_order(1, ""));
    book.AwaitDone(count);
  });
  book.CheckAllPlaced();
  // No statement waits past its limit here, so no row may stay in hand long enough to go on record.
  if (host.Log("error").find("[Unsettled]") != std::string::npos) throw std::runtime_error("a row went on record");
  // The peak is read while the host still runs, since its /proc entry goes with the process.
  // 20,000 rows in 4 s give 5,000 rows/s.
  return {count / seconds, host.PeakMegabytes()};
}

double ThroughBareClient(Backend backend, std::int32_t count) {
  Book book(backend, test::Stock, count);
  book.CancelAll();
  const double seconds = SecondsFor([&] { RunBareClient(book.connection_string()); });
  book.CheckAllPlaced();
  return count / seconds;
}

// Sorts its own copy. Three values give the second; an even count gives the upper of the middle
// two, so 300 give the 151st. The list must not be empty.
double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

void MeasureBursts(Backend backend) {
  std::vector<double> module_rates, bare_rates;
  double peak = 0;
  // Module and bare client take turns, so a slow drift of the machine falls on both. The rates
  // become medians, but the peak is the highest of the three runs.
  for (int run = 0; run < 3; ++run) {
    const Burst burst = ThroughModule(backend, test::Stock, 20'000);
    module_rates.push_back(burst.rows_per_second);
    peak = std::max(peak, burst.peak_megabytes);
    bare_rates.push_back(ThroughBareClient(backend, 20'000));
  }
  const double rate = Median(module_rates);
  const double bare = Median(bare_rates);
  const std::string on = StrCat(NameOf(backend), ": ");
  Print(on + "20,000 basket rows (median of 3)", Fixed{rate, 0}, " rows/s");
  Print(on + "the same by a bare client", Fixed{bare, 0}, " rows/s; the module makes ", Fixed{rate / bare, 2}, " x");

  const Burst large = ThroughModule(backend, test::Stock, 200'000);
  // Dividing the small run's rate by the large one's gives the relative cost per row: 5,000 over
  // 4,000 is 1.25, and above 1 means that rows get dearer with volume.
  Print(on + "200,000 basket rows", Fixed{large.rows_per_second, 0}, " rows/s; ",
        Fixed{rate / large.rows_per_second, 2}, " x the cost per row");
  Print(on + "peak memory at 20,000 and at 200,000 rows", Fixed{peak, 0}, " MB, ", Fixed{large.peak_megabytes, 0},
        " MB");
  Print(on + "1,000 single orders", Fixed{ThroughModule(backend, test::Repo, 1000).rows_per_second, 0}, " rows/s");
  Print(on + "2,000 arbitrage orders", Fixed{ThroughModule(backend, test::Arbitrage, 2000).rows_per_second, 0},
        " rows/s");
}

void MeasureIdleTask(Backend backend) {
  constexpr std::int32_t kPushes = 300;
  Book book(backend, test::Stock, kPushes);
  IdleHost host(book);
  // Taken before any push, so the CPU share covers only a host with nothing to do.
  const double cpu_before = host.CpuSeconds();
  const double idle = SecondsFor([] { std::this_thread::sleep_for(10s); });
  const double cpu = host.CpuSeconds() - cpu_before;

  // The default seed gives the same pauses in every run.
  std::mt19937 random;
  std::vector<std::chrono::system_clock::time_point> pushed;
  for (std::int32_t serial_no = 1; serial_no <= kPushes; ++serial_no) {
    // Out of step with the threads' own pauses.
    std::this_thread::sleep_for(30ms + std::chrono::microseconds(random() % 20'000));
    book.Cancel(serial_no);
    // The journal's times are compared with this one as microseconds since the epoch, so it needs
    // the system clock. It is taken after the update, which therefore does not count in the delay.
    pushed.push_back(std::chrono::system_clock::now());
    host.Push(test::Stock(serial_no));
    // Waiting here keeps one order in flight at a time, so no push queues behind another.
    book.AwaitDone(serial_no);
  }
  std::vector<double> milliseconds;
  for (const test::JournalEntry& call : host.Journal()) {
    // Serial number 1 has its push time at index 0. A push at 1,000,000 us and a call at 1,004,500
    // us make 4.5 ms.
    const auto delay = std::chrono::microseconds(call.time_us) - pushed.at(call.order - 1).time_since_epoch();
    milliseconds.push_back(std::chrono::duration<double, std::milli>(delay).count());
  }
  std::ranges::sort(milliseconds);
  const std::string on = StrCat(NameOf(backend), ": ");
  // 300 * 99 / 100 - 1 is index 296, the 297th smallest delay; at() throws if the journal holds
  // fewer calls.
  Print(on + "push to service call (300 pushes)", "median ", Fixed{Median(milliseconds), 1}, " ms, 99th percentile ",
        Fixed{milliseconds.at(kPushes * 99 / 100 - 1), 1}, " ms");
  Print(on + "idle CPU", Fixed{100 * cpu / idle, 1}, "% of one core");
}

void MeasureSupport() {
  const auto microseconds_per_item = [](int items) {
    return SecondsFor([items] {
             // Either size handles 200,000 items in total, as 2,000 packets of 100 or 200 of
             // 1,000, so a cost that grows with packet size shows in the figure per item.
             for (int round = 0; round < 200'000 / items; ++round) {
               TqvPackage packet;
               for (int i = 0; i < items; ++i) packet.SetValue(StrCat("item", i), std::string(200, 'x'));
               if (!TqvPackage(packet.GetText()).GetValue(StrCat("item", items - 1)))
                 throw std::runtime_error("item lost");
             }
           }) *
           1e6 / 200'000;
  };
  Print("tag packet of 100 and of 1,000 items, built and parsed", Fixed{microseconds_per_item(100), 2}, " and ",
        Fixed{microseconds_per_item(1000), 2}, " us per item");

  // Declared first, so that the folder outlives the log that is given its path.
  const test::TempFolder folder;
  TaskLog log(platform::PathToGbk(folder.path()), 0);
  SerialSet set(log);
  for (std::int32_t serial_no = 0; serial_no <= 1'000'000; ++serial_no) set.Add(serial_no);
  Print("pruning 500,001 of 1,000,001 serial numbers", Fixed{1000 * SecondsFor([&] { set.Prune(); }), 0}, " ms");
}

}  // namespace
}  // namespace reentrust::bench

int main() try {
  using namespace reentrust::bench;
  Print("measure", "result");
  Print("---", "---");
  for (const Backend backend : {Backend::kSqlite, Backend::kPostgres}) {
    MeasureBursts(backend);
    MeasureIdleTask(backend);
  }
  MeasureSupport();
} catch (const std::exception& error) {
  // The error texts are GBK, so they are converted for the terminal.
  std::fprintf(stderr, "%s\n", reentrust::platform::GbkToUtf8(error.what()).c_str());
  return 1;
}
