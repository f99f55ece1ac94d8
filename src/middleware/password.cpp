#include "middleware/password.h"

#include <atomic>
#include <stdexcept>

#include "middleware/service_call.h"
#include "platform/registry.h"
#include "support/cipher/block.h"
#include "support/cipher/des_key.h"
#include "support/cipher/sm4.h"
#include "support/cipher/triple_des.h"
#include "support/hex.h"
#include "support/tag_packet.h"
#include "support/text.h"

namespace reentrust {
namespace {

// The server's choice of cipher. Any value but these means DES.
constexpr std::int32_t kSm4Allowed = 1;
constexpr std::int32_t kNoAnswer = -1;
constexpr std::int32_t kNotANumber = -2;
std::atomic<std::int32_t> server_choice = kNoAnswer;

// The longest password in the clear, and the lengths of its stored forms.
constexpr std::size_t kClearSize = kCipherBlockSize;
constexpr std::size_t kDesSize = 2 * kCipherBlockSize;
constexpr std::size_t kSm4Size = 4 * kCipherBlockSize;

std::int32_t AskServer() {
  try {
    const CallResult result = TracedCallServiceE("svc_Checkgm", "");
    if (!result.answered()) return kNoAnswer;
    const TqvPackage reply(result.reply);
    return reply.GetValue("IsAllow") ? reply.GetIntValue("IsAllow").value_or(kNotANumber) : kNoAnswer;
  } catch (const std::exception&) {
    return kNoAnswer;
  }
}

bool Applies(EncryptMode mode) {
  return mode == EncryptMode::kAlways || (mode == EncryptMode::kIfEnabled && IsEncryptEnabled());
}

std::string MakeKey(std::int32_t key_type, const std::string& initial_key) {
  return key_type == 0 ? initial_key : DeriveKey(key_type, initial_key);
}

std::string qvEncryptEx(std::int32_t key_type, const std::string& initial_key, const std::string& text) {
  const std::optional<std::string> stored = DesEncryptText(MakeKey(key_type, initial_key).c_str(), text.c_str());
  if (!stored) throw std::runtime_error("[qvEncryptEx]密钥或密码的长度越界!");
  return *stored;
}

std::string qvDecryptEx(std::int32_t key_type, const std::string& initial_key, const std::string& text) {
  if (IsBlank(text)) return "";
  if (text.size() > kClearSize && text.size() < kDesSize) throw std::runtime_error("[qvDecryptEx]密码的长度越界!");
  const std::optional<std::string> password = DesDecryptText(MakeKey(key_type, initial_key).c_str(), text.c_str());
  if (!password) throw std::runtime_error("[qvDecryptEx]密钥或密码的长度越界!");
  return *password;
}

}  // namespace

StoredForm StoredFormOf(std::string_view text) {
  if (text.size() <= kClearSize) return StoredForm::kClear;
  if (text.size() != kDesSize && text.size() != kSm4Size) return StoredForm::kTooLong;
  return FromHex(text) ? StoredForm::kEncrypted : StoredForm::kDamaged;
}

std::string EncryptPassword(std::int32_t key_type, const std::string& initial_key, const std::string& text,
                            EncryptMode mode) {
  const bool use_sm4 = UseSM4();
  if (!Applies(mode)) return text;
  return use_sm4 ? EncryptSM4(MakeKey(key_type, initial_key), text) : qvEncryptEx(key_type, initial_key, text);
}

std::string DecryptPassword(std::int32_t key_type, const std::string& initial_key, const std::string& text,
                            EncryptMode mode) {
  if (!Applies(mode)) return text;
  return text.size() == kSm4Size ? DecryptSM4(MakeKey(key_type, initial_key), text)
                                 : qvDecryptEx(key_type, initial_key, text);
}

bool UseSM4() {
  if (server_choice == kNoAnswer) {
    if (const std::int32_t answer = AskServer(); answer != kNoAnswer) server_choice = answer;
  }
  return server_choice == kSm4Allowed;
}

bool IsEncryptEnabled() { return platform::ReadUserRegistry("\\Software\\Trade\\Login", "DisableEncrypt") != "Yes"; }

}  // namespace reentrust
