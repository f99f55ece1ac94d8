/*
 * Checks DES, its double-key form, SM4 and the key derivation against fixed results, because a
 * round trip alone would not notice a mistake shared by both directions. Further tests cover
 * refused input and passwords of every kind of length. The KeyDerivation fixture writes a fresh
 * settings file for each call to DeriveKey.
 */
#include <gmock/gmock.h>

#include "support/cipher/des_key.h"
#include "support/cipher/sm4.h"
#include "support/cipher/triple_des.h"
#include "support/hex.h"
#include "support/text.h"
#include "tests/common/fixtures.h"

namespace reentrust {
namespace {

using enum CipherDirection;
using test::ErrorOf;
using testing::HasSubstr;

TEST(Des, MatchesKnownValues) {
  EXPECT_EQ(DesBlock(0x0123456789ABCDEF, MakeDesSchedule(0x133457799BBCDFF1, kEncrypt)), 0x85E813540F0AB405u);

  // Rivest's chain, which any single wrong table entry changes.
  std::uint64_t block = 0x9474B8E8C73BCA7D;
  // Each result serves as both block and key of the next step, encrypting on even steps and
  // decrypting on odd ones, so an early error carries through to the end.
  for (int i = 0; i < 16; ++i) block = DesBlock(block, MakeDesSchedule(block, i % 2 == 0 ? kEncrypt : kDecrypt));
  EXPECT_EQ(block, 0x1B1A2DDB4C642438u);
}

TEST(TripleDes, MatchesKnownValues) {
  const auto schedules = SetDoubleKey({0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210}, kEncrypt);
  EXPECT_EQ(ToHex(ToBytes(DoubleDesBlock({0x01234567, 0x89ABCDEF, 0x01234567, 0x89ABCDFF}, schedules))),
            "27A08440406ADF60278F47CF42D615D7");
  EXPECT_EQ(DesEncryptText("client.pfx", "secret"), "CD0EC5754930F704E96469D07B82C680");
  // 0xE3 is the letter c, 0x63, with its top bit set.
  EXPECT_EQ(DesEncryptText("\xE3lient.pfx", "secret"), "CD0EC5754930F704E96469D07B82C680") << "only 7 bits count";
}

TEST(TripleDes, RefusesWhatDoesNotFitOrIsNotHexadecimal) {
  EXPECT_FALSE(DesEncryptText("key", "seventeen bytes.."));
  // This key has 16 bytes; the longest that these tests see accepted has 15.
  EXPECT_FALSE(DesEncryptText("a key of 16 byte", "secret"));
  EXPECT_FALSE(DesDecryptText("a key of 16 byte", "CD0EC5754930F704E96469D07B82C680"));
  // Too short with 30 digits, too long with 34, and the right length with a G at the end.
  for (const char* stored :
       {"CD45237DAE1144C78FCD460F7FDCA6", "CD0EC5754930F704E96469D07B82C68000", "CD45237DAE1144C78FCD460F7FDCA67G"}) {
    EXPECT_FALSE(DesDecryptText("client.pfx", stored)) << stored;
  }
}

TEST(Sm4, MatchesKnownValues) {
  const std::string key = *FromHex("0123456789abcdeffedcba9876543210");
  std::string block = key;
  // Input and output are the same buffer, so this also covers encryption in place.
  ASSERT_EQ(SM4Encrypt(block.data(), 16, block.data(), key.c_str()), Sm4Result::kDone);
  EXPECT_EQ(BytesToLowerHex(block), "681edf34d206965e86b3e94f536e4246");

  // Enough rounds to use every entry of the S-box.
  for (int i = 1; i < 1000; ++i) SM4Encrypt(block.data(), 16, block.data(), key.c_str());
  EXPECT_EQ(BytesToLowerHex(block), "d735e91cc5689cf312bcc1efb740e813");

  const std::string stored = "b9b79810229da8701b820ea60f57bd33e606842a50c721610376701618fd7652";
  EXPECT_EQ(EncryptSM4("client.pfx", "secret"), stored);
  // The key ends at its first NUL, so what follows makes no difference.
  EXPECT_EQ(EncryptSM4(StrCat("client.pfx", '\0', "rest"), "secret"), stored);
  EXPECT_EQ(DecryptSM4("client.pfx", ToUpper(stored)), "secret");
}

TEST(Sm4, RefusesWhatDoesNotFitOrIsNotHexadecimal) {
  std::string bytes(32, 'x');
  EXPECT_EQ(SM4Encrypt(bytes.data(), 24, bytes.data(), "key"), Sm4Result::kPartialBlock);
  EXPECT_EQ(SM4Decrypt(bytes.data(), 32, bytes.data(), nullptr), Sm4Result::kMissingArgument);
  // A refused call leaves the output untouched.
  EXPECT_EQ(bytes, std::string(32, 'x'));

  EXPECT_EQ(ErrorOf([] { EncryptSM4("key", "seventeen bytes.."); }),
            "[EncryptSM4]函数发生错误[PassWord]长度最多16位 !");
  EXPECT_EQ(ErrorOf([] { DecryptSM4("key", std::string(63, 'a')); }),
            "[DecryptSM4]函数发生错误[PassWord]长度限制64位 !");
  EXPECT_THAT(ErrorOf([] { DecryptSM4("key", std::string(63, 'a') + 'g'); }), HasSubstr("非十六进制"));
  // Empty text is exempt from the 64-digit rule.
  EXPECT_EQ(DecryptSM4("key", ""), "");
}

TEST(Ciphers, GiveBackEveryPasswordThatFits) {
  // The lengths run from nothing to a full block of 16 bytes. The SM4 keys differ only after their
  // 16th byte, so both must act as the same key.
  for (const char* password : {"", "x", "密码", "all sixteen byte"}) {
    EXPECT_EQ(DesDecryptText("a 15-byte key..", DesEncryptText("a 15-byte key..", password)->c_str()), password);
    EXPECT_EQ(DecryptSM4("only 16 bytes of this count", EncryptSM4("only 16 bytes of", password)), password);
  }
}

class KeyDerivation : public testing::Test {
 protected:
  // The first line of a name wins, so `overrides` takes the place of sound settings.
  std::string Derive(std::int32_t key_type, std::string_view initial_key, std::string_view overrides = "") {
    test::SetFileContents(
        folder_ / "keys.ini",
        StrCat("[Security]\n", overrides, "\nKeyString3=abcdefghijklmno\n",
               "KeyMask1=010203000000000000000000000000FF\nKeyMask2=202020202020202020202020202020FF\n"));
    return DeriveKey(key_type, initial_key, folder_ / "keys.ini");
  }

  test::TempFolder folder_;
};

TEST_F(KeyDerivation, LaysTheMaskedInitialKeyOverTheKeyString) {
  EXPECT_EQ(Derive(3, ""), "ABCDEFGHIJKLMNO");
  // The initial key is XORed with KeyMask1 and replaces the start of the key string; then KeyMask2
  // is applied to the whole. The first p goes 70, 71, 51, which is Q, and # goes 23, 20, 00, so
  // the result can hold a NUL. The masks' 16th byte, FF, has no effect on the 15-byte key.
  EXPECT_EQ(Derive(3, "pp#"), StrCat("QR", '\0', "DEFGHIJKLMNO"));
}

TEST_F(KeyDerivation, SaysWhatIsWrong) {
  // The key type is checked before the length: this key is too long as well, yet the type is what
  // gets reported.
  EXPECT_EQ(ErrorOf([&] { Derive(0, "a key of 16 byte"); }), "密钥类型错误");
  EXPECT_EQ(ErrorOf([&] { Derive(5, ""); }), "密钥类型错误");
  EXPECT_EQ(ErrorOf([&] { Derive(3, "a key of 16 byte"); }), "初始密钥长度不能大于15");
  EXPECT_EQ(ErrorOf([&] { Derive(1, ""); }),
            "the setting KeyString1 in section [Security] of keys.ini must hold 15 printable ASCII characters");
  EXPECT_THAT(ErrorOf([&] { Derive(3, "", "KeyString3=short"); }), HasSubstr("KeyString3"));
  EXPECT_THAT(ErrorOf([&] { Derive(3, "", "KeyMask2=2020"); }), HasSubstr("KeyMask2"));
}

}  // namespace
}  // namespace reentrust
