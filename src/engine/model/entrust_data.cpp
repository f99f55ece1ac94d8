#include "engine/model/entrust_data.h"

#include "engine/model/row_fields.h"
#include "support/text.h"

namespace reentrust {
namespace {

std::int32_t Pick(std::int32_t requested, std::int32_t cancelled) { return requested > 0 ? requested : cancelled; }

const std::string& Pick(const std::string& requested, const std::string& cancelled) {
  return IsBlank(requested) ? cancelled : requested;
}

}  // namespace

std::int32_t GetReOperatorNo(const TEntrustData& row) { return Pick(row.l_re_operator_no, row.l_operator_no); }

std::int32_t GetReInvestAdviser(const TEntrustData& row) { return Pick(row.l_re_invest_adviser, row.l_invest_adviser); }

const std::string& GetReAdviserStation(const TEntrustData& row) {
  return Pick(row.vc_re_adviser_station, row.vc_adviser_station);
}

const std::string& GetReIpAddress(const TEntrustData& row) { return Pick(row.vc_re_ip_address, row.vc_ip_address); }

const std::string& GetReMac(const TEntrustData& row) { return Pick(row.vc_re_mac, row.vc_mac); }

const std::string& GetReVolSerialNo(const TEntrustData& row) {
  return Pick(row.vc_re_volserial_no, row.vc_volserial_no);
}

const std::string& GetReTerminalInfoExtend(const TEntrustData& row) {
  return Pick(row.vc_re_terminalinfo_extend, row.vc_terminalinfo_extend);
}

void AppendText(std::string& out, const TEntrustData& row) {
  for (const RowField& field : RowFields()) {
    if (!field.dumped) continue;
    std::visit([&](auto member) { StrAppend(out, '[', field.name, '=', row.*member, ']'); }, field.member);
  }
}

std::string EntrustDataToText(const TEntrustData& row) { return StrCat(row); }

}  // namespace reentrust
