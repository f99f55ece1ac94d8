/*
 * Builds the failure message for one row and hands it to the host, with the row's vc_mc_error_msg
 * as the reason shown.
 */
#include "engine/process/user_message.h"

#include "support/host_link.h"
#include "support/text.h"

namespace reentrust {

void SendReEntrustMsg(const TTaskHostRecord& host, std::int32_t type, std::int32_t subtype, const TEntrustData& row,
                      FailureMode mode) {
  const std::int32_t adviser = GetReInvestAdviser(row);
  const std::string_view outcome =
      mode == FailureMode::kCancelledNotReplaced ? "撤单成功/补单失败" : "撤单失败/补单失败";
  // Stays in scope until the send has returned.
  CountedTexts texts;
  TqvMsg message{};
  message.MsgType = texts.Add(StrCat(type));
  message.MsgSubType = texts.Add(StrCat(subtype));
  // Sender and receiver are the same person. An adviser of 0 with operator 12 gives "12".
  message.Receiver = message.MsgSender = texts.Add(StrCat(adviser > 0 ? adviser : row.l_re_operator_no));
  message.MsgParameter = texts.Add(StrCat(row.l_re_cancel_serial_no));
  message.MsgContent =
      texts.Add(StrCat("委托序号为", row.l_re_cancel_serial_no, "的委托", outcome, "，失败原因:", row.vc_mc_error_msg));
  SendMsgToHost(host, message);
}

}  // namespace reentrust
