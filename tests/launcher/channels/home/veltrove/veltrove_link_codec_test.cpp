// The Veltrove link's messages: ours enciphered and bounded, the hall's cut out of whatever reads
// the link gives, with the probe told apart from the ciphertext.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channels/home/veltrove/veltrove_link_codec.h"
#include "channels/home/veltrove/veltrove_settings.h"
#include "support/crypto/aes_cipher.h"
#include "support/text/base64_bytes.h"

namespace GAMELAUNCHER {
namespace {

// A login message and a second, unrelated message. The second shows that the reader keeps going
// after the first.
const std::string kCodecLogin = R"({"vtv_id":"V1","msg_id":"1","code":{"code":0,"data":{"account":"a_b"}}})";
const std::string kCodecOther = R"({"msg_id":"5","note":"second one"})";

// The hall's form of a message: its text zero-padded, enciphered, no base64.
std::string HallCipher(const std::string& json) {
  // Rounds the length up to whole 16-byte blocks with zero bytes, as the hall sends it; for
  // example, 70 bytes of JSON become 80.
  std::string cipher((json.size() + 15) / 16 * 16, '\0');
  AesEncrypt(kVeltroveLinkKey, json.data(), static_cast<int>(json.size()), cipher.data(), false);
  return cipher;
}

// Bytes that are no message of the hall, the same on every run.
std::string Junk(std::size_t length) {
  std::string junk;
  // Each byte is (i*37+11) mod 251, so the junk differs from byte to byte yet is the same on every
  // run.
  for (std::size_t i = 0; i < length; ++i) junk.push_back(static_cast<char>((i * 37 + 11) % 251));
  return junk;
}

// A whole message of the hall, past the bound.
std::string Oversized() {
  // The padding alone runs 4600 bytes past kVeltroveMaxIncoming, so the whole enciphered message
  // is over the bound.
  return HallCipher("{\"msg_id\":\"1\",\"pad\":\"" + std::string(kVeltroveMaxIncoming + 4600, 'x') + "\"}");
}

// Flattens the reader's output to one string, a probe as "<probe>" and a message as its JSON, so a
// row's expected order can be compared as text.
std::string Describe(const std::vector<VeltroveIncoming>& incoming) {
  std::string text;
  for (const VeltroveIncoming& one : incoming) text += one.probe ? std::string("<probe>") : one.json;
  return text;
}

// A single zero byte is the probe. Messages may arrive whole, merged, or split at any byte; junk
// is dropped; and a message over the bound yields nothing while what follows it still comes
// through.
TEST(VeltroveMessageReader, CutsTheHallsMessagesOutOfAnyReads) {
  const std::string login = HallCipher(kCodecLogin);
  const std::string other = HallCipher(kCodecOther);
  const std::string probe(1, '\0');
  struct ReadsCase {
    const char* name;
    std::vector<std::string> reads;
    std::string expected;
  };
  const ReadsCase cases[] = {
      {"one message a read", {login}, kCodecLogin},
      {"a probe alone", {probe}, "<probe>"},
      {"the probe merged before the login", {probe + login}, "<probe>" + kCodecLogin},
      {"the probe merged after the login", {login + probe}, kCodecLogin + "<probe>"},
      {"two messages in one read", {login + other}, kCodecLogin + kCodecOther},
      {"a login split inside a block", {login.substr(0, 7), login.substr(7)}, kCodecLogin},
      {"a login split at a block", {login.substr(0, 32), login.substr(32)}, kCodecLogin},
      {"split, its tail merged with the next",
       {login.substr(0, 40), login.substr(40) + other},
       kCodecLogin + kCodecOther},
      {"a digit byte is no probe and starts nothing", {"5", login}, kCodecLogin},
      {"a login whose JSON starts with blanks", {HallCipher(" \n\t" + kCodecLogin)}, kCodecLogin},
      {"a login after sixteen blanks", {HallCipher(std::string(16, ' ') + kCodecLogin)}, kCodecLogin},
      {"junk answers nothing; the login after it is taken", {Junk(1024), login}, kCodecLogin},
      {"a junk read of every length up to a block",
       {Junk(15), probe, login, Junk(2), login},
       "<probe>" + kCodecLogin + kCodecLogin},
      {"junk in the read of a login: the read goes", {Junk(40) + login, other}, kCodecOther},
      {"a probe while a login is half there", {login.substr(0, 7), probe, login.substr(7)}, "<probe>" + kCodecLogin},
      {"a trailing digit after a login", {login + "7", probe, other}, kCodecLogin + "<probe>" + kCodecOther},
      {"a message past the bound in one read", {Oversized(), probe, login}, "<probe>" + kCodecLogin},
      {"a message past the bound over reads",
       {Oversized().substr(0, kVeltroveMaxIncoming), Oversized().substr(kVeltroveMaxIncoming), probe, login},
       "<probe>" + kCodecLogin},
      {"a message past the bound in halves",
       {Oversized().substr(0, 35000), Oversized().substr(35000), probe, login},
       "<probe>" + kCodecLogin},
  };
  for (const ReadsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh reader for each row, so no leftover bytes carry into the next case.
    VeltroveMessageReader reader(kVeltroveLinkKey);
    std::vector<VeltroveIncoming> all;
    for (const std::string& read : c.reads) {
      for (VeltroveIncoming& one : reader.Feed(read)) all.push_back(std::move(one));
    }
    EXPECT_EQ(Describe(all), c.expected);
  }
}

TEST(VeltroveMessageReader, DropsAMessageThatPassesTheBoundAndReadsOnAfterIt) {
  VeltroveMessageReader reader(kVeltroveLinkKey);
  const std::string endless = "{\"pad\":\"" + std::string(kVeltroveMaxIncoming, 'x');
  // Feeds only the first bound plus 16 bytes of a message that never closes; nothing may come out
  // of it.
  EXPECT_TRUE(reader.Feed(HallCipher(endless).substr(0, kVeltroveMaxIncoming + 16)).empty());
  // The next whole message is still read, so the reader does not stay stuck on the dropped one.
  EXPECT_EQ(Describe(reader.Feed(HallCipher(kCodecOther))), kCodecOther);
}

// The encoder gives base64 with no line breaks. Decoding and deciphering it returns the JSON,
// trailing newline included, followed by zero padding that is cut at the first NUL.
TEST(EncodeVeltroveMessage, EnciphersUnderTheKeyAsOneBase64LineAndRefusesWhatPassesTheBound) {
  const std::string json = std::string(R"({"msg_id":"9","pad":")") + std::string(200, 'y') + "\"}\n";
  const std::string text = EncodeVeltroveMessage(kVeltroveLinkKey, json);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  // The cipher buffer takes the text's length, which is enough because base64 decodes to fewer
  // bytes than it reads.
  std::string cipher(text.size(), '\0');
  int count = 0;
  Base64DecodeBytes(text.data(), static_cast<int>(text.size()), cipher.data(), &count);
  std::string plain(static_cast<std::size_t>(count), '\0');
  AesDecrypt(kVeltroveLinkKey, cipher.data(), count, plain.data(), false);
  EXPECT_EQ(plain.substr(0, plain.find('\0')), json);

  // The bound is inclusive: exactly kVeltroveMaxOutgoing bytes encode, and one more gives an empty
  // result.
  EXPECT_FALSE(EncodeVeltroveMessage(kVeltroveLinkKey, std::string(kVeltroveMaxOutgoing, 'z')).empty());
  EXPECT_TRUE(EncodeVeltroveMessage(kVeltroveLinkKey, std::string(kVeltroveMaxOutgoing + 1, 'z')).empty());
}

}  // namespace
}  // namespace GAMELAUNCHER
