// Two hosts share one database and thousands of orders while everything around them misbehaves. Afterwards the
// services' own record is held against the table. scripts/soak runs it longer, or with another seed.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <random>
#include <set>

#include "platform/process.h"
#include "support/text.h"
#include "tests/harness/host_process.h"

namespace reentrust::test {
namespace {

// A round thus makes 30 * 100 = 3000 orders in waves, or 20 bursts of varying size, depending on
// the test.
constexpr int kWavesPerRound = 30;
constexpr int kOrdersPerWave = 100;
constexpr int kBurstsPerRound = 20;

// A variable whose text does not parse as a number counts as not set, and the fallback applies.
int Setting(const char* variable, int fallback) {
  return ParseInt32(platform::EnvironmentValue(variable)).value_or(fallback);
}

// A cluster of the test's own, because the test crashes it.
class Cluster {
 public:
  Cluster() { Run("start"); }
  ~Cluster() { Run("stop"); }

  void Crash() { Run("crash"); }
  // The script prints the connection string when it starts the cluster. Each action has an output
  // file of its own, so a later crash does not overwrite it.
  std::string ConnectionString() const { return std::string(Trim(FileContents(output_ / "start"))); }

 private:
  void Run(const std::string& action) {
    const std::string command = StrCat("'" REENTRUST_SOURCE "/scripts/postgres' ", action, " '", data_.path().string(),
                                       "' > '", (output_ / action).string(), "'");
    // The program's own text is GBK, while the shell gets the paths in UTF-8.
    EXPECT_EQ(std::system(platform::GbkToUtf8(command).c_str()), 0) << command;
  }

  TempFolder data_;
  TempFolder output_;
};

// One life of a host. Each logs in under a name of its own, so that the database can say who claimed a row.
struct Life {
  // The object outlives its process: a killed host's journal, output and log are still read at the
  // end.
  HostProcess process;
  bool killed = false;
};

// All that is known of one order at the end.
struct History {
  // Gathered from three sources: the table and the claims gathered by the trigger, the services'
  // journal for the calls, and the host's output for what the user was told. Check holds them
  // against each other.
  std::string status;
  std::int32_t new_serial_no = 0;
  int claims = 0;
  std::size_t claimed_by = 0;
  std::int64_t claimed_at_us = 0;
  std::vector<std::pair<std::size_t, JournalEntry>> calls;  // with the life that made each
  bool user_told = false;
};

// Drives two hosts over one database. The waves or bursts add orders, push them to both hosts and
// wait only for the number of unclaimed rows to fall. StopAndCheck then stops the hosts, joins all
// records by serial number and has Check judge each order.
class Soak : public testing::Test {
 protected:
  Soak() {
    database_.Set("NO_MES_QUERY_DELAY", 1);
    // The trigger notes each step from '6' to '7' in the claiming transaction itself, so a claim
    // that is rolled back leaves no note. The life comes from the login name: for "life12", substr
    // from position 5 gives 12. clock_timestamp() gives the time of the update rather than of the
    // transaction's start, here in microseconds, to be compared with the journal's times.
    database_.Execute(
        "create table claims (serial_no integer, life integer, at_us bigint);"
        "create function note_claim() returns trigger language plpgsql as 'begin insert into claims values"
        " (new.l_reentrust_serial_no, substr(session_user, 5)::integer, extract(epoch from clock_timestamp()) * "
        "1000000);"
        " return null; end';"
        "create trigger note_claim after update on treentrusts for each row"
        " when (old.c_reentrust_status = '6' and new.c_reentrust_status = '7')"
        " execute function note_claim()");
  }

  int Random(int below) { return static_cast<int>(random_() % below); }

  Life* StartHost() {
    // The number in the name is the index that the new life gets in lives_. Claims are traced back
    // to their host by it, so lives must not be removed or reordered.
    const std::string user = StrCat("life", lives_.size());
    database_.Execute("create role " + user + " superuser login");
    std::string connection = database_.connection_string();
    // "Uid=postgres" is 12 characters long; the login is swapped and the rest of the string kept.
    connection.replace(connection.find("Uid=postgres"), 12, "Uid=" + user);
    Life& life = lives_.emplace_back();
    // The size already counts the new life, so the first host numbers from 1,000,000 and the
    // second from 2,000,000. The ranges keep apart while no host places a million orders.
    life.process.StartTask(connection, {StrCat("REENTRUST_SIM_FIRST_SERIAL=", lives_.size() * 1'000'000)});
    return &life;
  }

  std::string RandomVerdict() {
    constexpr const char* kTroubles[] = {"risk", "short", "short", "refuse", "refuse", "fail", "reject", "omit"};
    // One verdict in 300 is garbled. Of the others one in eight is a trouble, drawn from a list in
    // which repeated entries are likelier.
    if (Random(300) == 0) return "garble";
    return Random(8) == 0 ? kTroubles[Random(std::size(kTroubles))] : "ok";
  }

  Order RandomOrder() {
    constexpr decltype(&Stock) kKinds[] = {Stock,       Stock,  Stock,  Repo,     Margin,   StockOption,
                                           IndexOption, Future, Future, HongKong, Arbitrage};
    const auto kind = kKinds[Random(std::size(kKinds))];
    std::string script = RandomVerdict();
    // The script holds two verdicts, such as "short,ok".
    StrAppend(script, ',', RandomVerdict());
    Order order = kind(++orders_, script);
    if (Random(50) == 0) {
      order.amount = 0.5;
      // Remembered because Check accepts an order given up without any call only if it is in this
      // set.
      below_unit_.insert(order.serial_no);
    }
    return order;
  }

  int Waiting() {
    return database_.Query("select count(*) from treentrusts where c_reentrust_status = '6'").At(0, 0).AsInteger();
  }

  // Both hosts get the same pushes, so that they compete for the same rows. The pushes name only
  // the latest serial number, yet the waits that follow count all waiting rows.
  void PushToBoth() {
    for (Life* host : hosts_) {
      host->process.Push(Stock(orders_));
      host->process.Push(Arbitrage(orders_));
    }
  }

  // The order of their times is not that of their keys, so a claim and a write-back lock them in different orders.
  void CancelBurst() {
    const std::int32_t before = orders_;
    std::vector<Order> burst(100 + Random(1401));
    for (Order& order : burst) order = {.serial_no = ++orders_, .status = "0"};
    database_.Add(burst);
    // One statement makes the whole burst claimable at once. The multiplier is a prime above the
    // largest burst of 1500, so the remainders are all different and merely shuffle the rows: with
    // before = 0 and 100 orders, serial 1 gets time 19, serial 2 gets 38 and serial 6 gets 14. The
    // bigint cast keeps the product from overflowing once serial numbers pass about 271,000.
    database_.Execute(StrCat("update treentrusts set c_reentrust_status = '6', l_wthdrw_rvk_time = ", before,
                             " + l_reentrust_serial_no::bigint * 7919 % ", burst.size(),
                             " where l_reentrust_serial_no > ", before));
    PushToBoth();
    // Either 0 or 500: half of the bursts are waited out, the others may run into the next.
    const int left = Random(2) * 500;
    ASSERT_TRUE(WaitUntil([&] { return Waiting() <= left; }));
  }

  // Returns while the hosts are still busy with it, so that whatever comes next finds them in mid-work.
  void CancelWave() {
    std::vector<Order> wave;
    for (int i = 0; i < kOrdersPerWave; ++i) wave.push_back(RandomOrder());
    database_.Add(wave);
    PushToBoth();
    // Between 50 and 449. Above 100 the wait ends at once unless earlier waves have left a
    // backlog.
    const int left = 50 + Random(400);
    ASSERT_TRUE(WaitUntil([&] { return Waiting() <= left; }));
    // Withdraws up to three of the last 200 orders in a race with the hosts. The condition on '6'
    // leaves a row alone once it is claimed, and a number not in the table changes nothing.
    for (int i = 0; i < 3; ++i) {
      database_.Execute(
          StrCat("update treentrusts set c_reentrust_status = '9' where c_reentrust_status = '6'"
                 " and l_reentrust_serial_no = ",
                 orders_ - Random(2 * kOrdersPerWave)));
    }
  }

  // Returns just after a claim has been committed, when a host is likely to hold rows it has not
  // yet finished. With nothing left to claim, no new claim would come, so that ends the wait too.
  void AwaitNextClaim() {
    const auto claims = [&] { return database_.Text("select count(*) from claims"); };
    const std::string before = claims();
    ASSERT_TRUE(WaitUntil([&] { return claims() != before || Waiting() == 0; }));
  }

  void RunRound() {
    // With 30 waves the crash falls in waves 3 to 14 and the kill in 15 to 26, so they cannot
    // coincide and a few waves always follow the kill.
    const int crash_at = 3 + Random(kWavesPerRound / 2 - 3);
    const int kill_at = kWavesPerRound / 2 + Random(kWavesPerRound / 2 - 3);
    // A failed assertion leaves only the function it stands in, so the loop has to look for
    // itself.
    for (int wave = 0; wave < kWavesPerRound && !HasFatalFailure(); ++wave) {
      CancelWave();
      // A reference to the slot, so that the replacement started after a kill takes the dead
      // host's place in later waves.
      Life*& host = hosts_[Random(2)];
      if (Random(6) == 0) host->process.Command("drop");
      if (wave == crash_at) {
        AwaitNextClaim();
        cluster_.Crash();
        // The test's own connection went down with the server. This query takes the error, so that
        // the next wave does not meet it.
        EXPECT_THROW(database_.Query("select 1"), db::ConnectionLost);
      } else if (wave == kill_at) {
        AwaitNextClaim();
        EXPECT_EQ(host->process.Stop(SIGKILL), 128 + SIGKILL);
        // Marks the old life before the slot is given to the new one; Excuse relies on the mark.
        host->killed = true;
        host = StartHost();
      }
    }
  }

  std::map<std::int32_t, History> Histories() {
    std::map<std::int32_t, History> histories;
    // The left join keeps rows that nobody claimed, with a count of 0. For these the claiming life
    // and time mean nothing, so the count has to be looked at first.
    const db::ResultSet rows = database_.Query(
        "select l_reentrust_serial_no, c_reentrust_status, l_entrust_serial_no, count(life), min(life), min(at_us)"
        " from treentrusts left join claims on serial_no = l_reentrust_serial_no group by 1");
    for (std::size_t i = 0; i < rows.RowCount(); ++i) {
      histories[rows.At(i, 0).AsInteger()] = {
          rows.At(i, 1).AsString(), rows.At(i, 2).AsInteger(), rows.At(i, 3).AsInteger(),
          static_cast<std::size_t>(rows.At(i, 4).AsInteger()), ParseInt64(rows.At(i, 5).AsString()).value_or(0)};
    }
    // at() throws for a serial number that the table lacks, so a call or message about an unknown
    // order fails the test.
    for (std::size_t life = 0; life < lives_.size(); ++life) {
      for (const JournalEntry& entry : lives_[life].process.Journal())
        histories.at(entry.order).calls.emplace_back(life, entry);
      const std::string output = lives_[life].process.Output();
      for (std::string_view line : Split(output, '\n')) {
        constexpr std::string_view kMessage = "message 1001 委托序号为";
        if (line.starts_with(kMessage))
          histories.at(std::stoi(std::string(line.substr(kMessage.size())))).user_told = true;
      }
    }
    return histories;
  }

  // Why a row may stay '7'; empty when nothing explains it.
  std::string Excuse(std::int32_t serial_no, const History& order) const {
    // The reasons are tried in order. Only the last call matters for the first one, as an earlier
    // call was followed by another attempt. A claim that led to no call needs a line in the
    // claiming host's error log that names this very order.
    const Life& life = lives_[order.claimed_by];
    if (!order.calls.empty() && !order.calls.back().second.reported) return "no readable answer";
    if (life.killed) return "the kill";
    const std::string doubt = StrCat("委托未发送，请人工核对。[l_reentrust_serial_no=", serial_no, "]");
    return order.calls.empty() && Contains(life.process.Log("error"), doubt) ? "a lost claim" : "";
  }

  // Returns what became of the order.
  std::string Check(std::int32_t serial_no, const History& order) const {
    SCOPED_TRACE(StrCat("order ", serial_no, ", status ", order.status));
    std::int32_t placed_as = 0;
    // A call may follow failed ones, which leave placed_as at 0, but none may follow a success:
    // results 0, 2000001 pass, and a third call would fail. Each call must also come from the one
    // life that claimed the row, and not before the claim.
    for (const auto& [life, call] : order.calls) {
      EXPECT_EQ(placed_as, 0) << "sent again after it was placed";
      EXPECT_TRUE(order.claims == 1 && order.claimed_by == life && order.claimed_at_us <= call.time_us)
          << "sent without the claim";
      placed_as = std::max(placed_as, call.new_serial_no);
    }
    EXPECT_TRUE(!order.user_told || order.status == "4") << "the user was told that it failed";
    if (order.status == "5") {
      EXPECT_TRUE(placed_as > 0 && placed_as == order.new_serial_no)
          << placed_as << " placed, " << order.new_serial_no << " written";
      return "placed";
    }
    if (order.status == "7") {
      const std::string excuse = Excuse(serial_no, order);
      EXPECT_NE(excuse, "") << "left claimed without a reason";
      return "left '7' by " + excuse;
    }
    // What is left was given up or withdrawn, so no call may have placed it, and no row may still
    // be waiting.
    EXPECT_EQ(placed_as, 0) << "placed all the same";
    EXPECT_NE(order.status, "6");
    EXPECT_TRUE(order.status != "4" || !order.calls.empty() || below_unit_.contains(serial_no))
        << "given up, though no service refused it and no rule rejected it";
    return order.status == "4" ? "given up" : "withdrawn";
  }

  // Stops the hosts when they are through, and checks every order. Returns how many met each fate.
  std::map<std::string, int> StopAndCheck() {
    // No row waiting does not mean that all is written back. Only the orderly stop, with exit code
    // 0, ends the hosts' work, so the histories are read after it.
    EXPECT_TRUE(WaitUntil([&] { return Waiting() == 0; }));
    for (Life* host : hosts_) EXPECT_EQ(host->process.Stop(), 0) << platform::GbkToUtf8(host->process.Output());

    std::map<std::string, int> tally;
    for (const auto& [serial_no, order] : Histories()) ++tally[Check(serial_no, order)];
    std::cout << "seed " << seed_ << ", " << orders_ << " orders, "
              << database_.Text("select sum(deadlocks) from pg_stat_database") << " deadlocks\n";
    for (const auto& [fate, count] : tally) std::cout << "  " << fate << ": " << count << '\n';
    // Had a single life made all claims, the hosts would not have competed and the run would show
    // little.
    EXPECT_GE(database_.Query("select count(distinct life) from claims").At(0, 0).AsInteger(), 2);
    return tally;
  }

  const int rounds_ = Setting("REENTRUST_SOAK_ROUNDS", 1);
  const int seed_ = Setting("REENTRUST_SOAK_SEED", 1);
  // Must be declared after seed_, from which it is initialised.
  std::mt19937 random_{static_cast<std::uint32_t>(seed_)};
  // Declared before the database and the lives, so it starts first and is stopped last, after the
  // hosts and the test's connection are gone.
  Cluster cluster_;
  TestDatabase database_{Backend::kPostgres, cluster_.ConnectionString()};
  // A deque, because hosts_ points into it and appending a life must not move the others.
  std::deque<Life> lives_;
  std::array<Life*, 2> hosts_{};
  std::int32_t orders_ = 0;
  std::set<std::int32_t> below_unit_;
};

TEST_F(Soak, NoOrderIsPlacedTwiceAndNoneIsLost) {
  database_.Set("BASKET_SVC_COUNT", 20);
  database_.Set("CALL_SVC_FAIL_COUNT", 2);
  for (Life*& host : hosts_) host = StartHost();
  // Ends the test at the first round that fails, since later rounds would build on a broken state.
  for (int round = 0; round < rounds_; ++round) ASSERT_NO_FATAL_FAILURE(RunRound());
  std::map<std::string, int> tally = StopAndCheck();

  // A run in which nothing happened would prove nothing.
  EXPECT_GT(tally["placed"], orders_ / 2);
  // Each of these is an outcome that Check allows only under conditions, so at least one order has
  // to have put them to use.
  for (const char* fate : {"given up", "withdrawn", "left '7' by no readable answer"})
    EXPECT_GT(tally[fate], 0) << fate;
}

// With the default settings, under which one failed attempt gives a row up.
TEST_F(Soak, HostsThatDeadlockEachOtherPlaceEveryOrder) {
  // Set before the hosts start, because such a setting applies only to sessions opened later.
  // PostgreSQL then looks for a deadlock after 20 ms of waiting instead of its default of a
  // second.
  database_.Execute("alter role all set deadlock_timeout = '20ms'");
  // Left to chance, the loser is seldom a claim.
  database_.FailNext(rounds_ * kBurstsPerRound, "treentrusts", "new.c_reentrust_status = '7' and random() < 0.0005",
                     "40P01");
  for (Life*& host : hosts_) host = StartHost();
  for (int burst = 0; burst < rounds_ * kBurstsPerRound; ++burst) ASSERT_NO_FATAL_FAILURE(CancelBurst());
  // Stricter than the other test: nothing here is refused or withdrawn, so a deadlock's loser must
  // try again until every order is placed.
  EXPECT_EQ(StopAndCheck()["placed"], orders_);
  for (const Life& life : lives_) EXPECT_FALSE(Contains(life.process.Log("error"), "[Unsettled]"));
}

}  // namespace
}  // namespace reentrust::test
