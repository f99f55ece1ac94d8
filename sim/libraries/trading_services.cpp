/*
 * Answers calls for trading services, letting the reference that an order carries decide what
 * becomes of it. Serve hands the call to one Exchange, shared by the whole process and locked for
 * the length of a call. Route picks the form of the reply by the service's name; Judge turns a
 * reference and an amount into a verdict, and ServeOne or ServeBasket gives out serial numbers and
 * builds the answer. The orders collected on the way go to the journal before the answer is
 * returned.
 */
#include "trading_services.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/process.h"
#include "support/tag_packet.h"
#include "support/text.h"

namespace reentrust::sim {
namespace {

struct Verdict {
  std::string_view word;
  std::int32_t code;
  std::string_view message;
};

constexpr Verdict kVerdicts[] = {
    {"ok", 0, ""},
    {"garble", 0, ""},
    {"omit", 0, ""},
    {"risk", 499999, "触犯风控：超过单票持仓上限"},
    {"short", 799999, "可用资金不足"},
    {"fail", 100001, "交易通道繁忙"},
    {"reject", 100002, "请求被拒绝"},
    {"refuse", 100003, "委托不合法"},  // also the verdict on a word that is none of these
};

struct Order {
  std::string name;
  Verdict verdict;
  std::int32_t serial_no = 0;
  bool reported = true;
};

// A file that a variable may name.
class Record {
 public:
  // Appends, so the lines of earlier runs stay. With the variable empty or the file not opened,
  // Append does nothing.
  explicit Record(const char* variable) {
    const std::string path = platform::EnvironmentValue(variable);
    if (!path.empty()) file_.open(platform::GbkToPath(path), std::ios::binary | std::ios::app);
  }

  void Append(const auto&... parts) {
    if (file_.is_open()) file_ << StrCat(parts...) << std::flush;
  }

 private:
  std::ofstream file_;
};

std::string Status(std::int32_t code, std::string_view message) {
  return StrCat("<ErrCode>", code, "</ErrCode><ErrMsg>", message, "</ErrMsg>");
}

const Answer kGarbled{0, "<ErrCo"};

class Exchange {
 public:
  Answer Serve(const std::string& service, const std::string& request) {
    const std::lock_guard lock(mutex_);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    requests_.Append(service, '\t', request, '\n');
    std::vector<Order> orders;
    const Answer answer = Route(service, TqvPackage(request), orders);

    std::string lines;
    for (const Order& order : orders) {
      StrAppend(lines, std::chrono::floor<std::chrono::microseconds>(now).count(), '\t', service, '\t', order.name,
                '\t', order.serial_no, '\t', order.reported ? "reported" : "unreported", '\n');
    }
    journal_.Append(lines);
    return answer;
  }

 private:
  Answer Route(const std::string& service, const TqvPackage& request, std::vector<Order>& orders) {
    if (service == "svc_Checkgm") return {0, Status(0, "") + "<IsAllow>1</IsAllow>"};
    if (service == "svc_mlt_entr") return ServeBasket(request, 15, 19, orders);
    if (service == "svc_hkbsk_entr") return ServeBasket(request, 14, 18, orders);
    if (service == "svc_cmmtftr_ent") return ServeOne(request, "l_batch_serial_no", orders);
    if (InSet(service, ",svc_single_entr,svc_stkopt_entr,svc_futopt_entr,svc_future_entr,svc_finsec_entr,")) {
      return ServeOne(request, "l_entrust_serial_no", orders);
    }
    return {-1, "no such service: " + service};
  }

  Order Judge(std::string_view reference, std::string_view amount) {
    const std::size_t colon = reference.find(':');
    std::string_view word = "ok";
    if (colon != reference.npos) {
      const std::vector<std::string_view> script = Split(reference.substr(colon + 1), ',');
      // The count belongs to the whole reference, script included. For "A:fail,ok" the first
      // attempt takes word 0, "fail", the second word 1, "ok", and the third min(2, 1) = 1, "ok"
      // again.
      word = script[std::min(attempts_[std::string(reference)]++, script.size() - 1)];
    }
    // An amount that is zero, negative or unreadable overrides the script, though a scripted
    // attempt has been counted by then.
    if (ParseDouble(amount).value_or(0) <= 0) word = "refuse";
    // The search leaves out the last entry, so for an unknown word it ends on "refuse", which must
    // therefore stay last in kVerdicts.
    return {std::string(reference.substr(0, colon)),
            *std::ranges::find(std::begin(kVerdicts), std::end(kVerdicts) - 1, word, &Verdict::word)};
  }

  Answer ServeOne(const TqvPackage& request, std::string_view serial_item, std::vector<Order>& orders) {
    Order& order = orders.emplace_back(
        Judge(request.GetValue("vc_third_reff").value_or(""), request.GetValue("l_entrust_amount").value_or("")));
    const auto& [word, code, message] = order.verdict;
    if (word == "fail") return {-1, std::string(message)};
    // Risk and short fail the call itself; refuse and reject leave it at 0 and show only in
    // ErrCode. None of them uses up a serial number.
    if (code != 0) return {word == "risk" || word == "short" ? -1 : 0, Status(code, message)};
    order.serial_no = next_serial_no_++;
    order.reported = word != "garble";
    if (!order.reported) return kGarbled;
    return {0, StrCat(Status(0, ""), '<', serial_item, '>', order.serial_no, ClosingTag(serial_item))};
  }

  // The columns are counted from 1.
  Answer ServeBasket(const TqvPackage& request, std::size_t amount_column, std::size_t reference_column,
                     std::vector<Order>& orders) {
    for (std::int32_t i = 0; i < request.GetIntValue("l_entrust_count"); ++i) {
      const auto columns = Split(request.GetValue(StrCat("vc_entrust_detail_", i)).value_or(""), '|');
      // The reference stands after the amount, so this check covers both columns. One short detail
      // refuses the whole basket before any serial number is given out.
      if (columns.size() < reference_column) return {0, Status(100004, "委托明细不完整")};
      orders.push_back(Judge(columns[reference_column - 1], columns[amount_column - 1]));
    }
    const auto first = [&](std::string_view word) {
      const auto found = std::ranges::find(orders, word, [](const Order& order) { return order.verdict.word; });
      return found == orders.end() ? nullptr : &found->verdict;
    };
    // A request that fails as a whole places only what its entries report.
    const Verdict* failure = first("fail") ? first("fail") : first("reject");
    // A failure outranks garble: with both in a basket the reply stays readable, and the garble
    // order is placed and reported.
    const bool garbled = !failure && first("garble");

    TqvPackage entries;
    for (std::size_t i = 0; i < orders.size(); ++i) {
      Order& order = orders[i];
      const bool omitted = order.verdict.word == "omit";
      if (omitted && failure) continue;
      if (order.verdict.code == 0) order.serial_no = next_serial_no_++;
      order.reported = !omitted && !garbled;
      if (omitted) continue;
      // The entry names count without gaps, while the last field keeps the place in the request:
      // after ok, omit, ok, EntrustMsg0 ends in 1 and EntrustMsg1 in 3.
      entries.SetValue(
          StrCat("EntrustMsg", entries.items().size()),
          StrCat("0|0|", order.serial_no, "|0||", order.verdict.code, '|', order.verdict.message, '|', i + 1));
    }
    if (garbled) return kGarbled;
    return {first("fail") ? -1 : 0, StrCat(failure ? Status(failure->code, failure->message) : Status(0, ""),
                                           "<EntrustCount>", entries.items().size(), "</EntrustCount>", entries)};
  }

  std::mutex mutex_;
  std::map<std::string, std::size_t> attempts_;
  std::int32_t next_serial_no_ = ParseInt32(platform::EnvironmentValue("REENTRUST_SIM_FIRST_SERIAL")).value_or(900001);
  Record journal_{"REENTRUST_SIM_JOURNAL"};
  Record requests_{"REENTRUST_SIM_REQUESTS"};
};

}  // namespace

Answer Serve(const std::string& service, const std::string& request) {
  // Built at the first call, which is when the environment variables are read.
  static Exchange exchange;
  return exchange.Serve(service, request);
}

}  // namespace reentrust::sim
