// The R2Games link's cipher, command line and messages.
#include <gtest/gtest.h>

#include <string>

#include "channels/store/r2games/r2_hall_messages.h"
#include "channels/store/r2games/r2_link_cipher.h"
#include "channels/store/r2games/r2games_args.h"
#include "core/base/json/json_text.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kR2TestKey[] = "00112233445566778899aabbccddeeff";

// The cases show that the key must start with 32 hex digits, in either case; text after them is
// still accepted, while 30 digits, a non-hex 'g' or an empty key give no cipher.
TEST(R2LinkCipher, OnlyAKeyOf32HexDigitsMakesALink) {
  struct Case {
    const char* key;
    bool usable;
  } cases[] = {
      {kR2TestKey, true},
      {"00112233445566778899AABBCCDDEEFF", true},
      {"00112233445566778899aabbccddeeff-and-more", true},
      {"00112233445566778899aabbccddee", false},
      {"00112233445566778899aabbccddeefg", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(R2LinkCipher::FromAppKey(c.key).has_value(), c.usable) << c.key;
}

// A cipher made from the lowercase key reads what the uppercase one sent, so both spellings give
// the same cipher.
TEST(R2LinkCipher, EithersCaseOfTheKeyReadsTheOthersText) {
  const std::string sent = R2LinkCipher::FromAppKey(kR2TestKey)->Encipher(R"({"action":"init"})");
  EXPECT_EQ(R2LinkCipher::FromAppKey("00112233445566778899AABBCCDDEEFF")->Decipher(sent), R"({"action":"init"})");
}

// A whole block of text gets a whole block of padding.
TEST(R2LinkCipher, SixteenBytesBecomeTwoBlocks) {
  const R2LinkCipher cipher = *R2LinkCipher::FromAppKey(kR2TestKey);
  const std::string plain = "0123456789abcdef";
  const std::string sent = cipher.Encipher(plain);
  // Sixteen plain bytes plus a whole block of padding make 32 enciphered bytes, and base64 of 32
  // bytes takes ceil(32/3) * 4 = 44 characters.
  EXPECT_EQ(sent.size(), 44u);
  EXPECT_EQ(cipher.Decipher(sent), plain);
  // Input that is not base64 of whole blocks deciphers to an empty string, not to partial text.
  EXPECT_EQ(cipher.Decipher("not base64 of blocks"), "");
}

// Values may be empty, but each of the three names must appear, spelled exactly: one entry is
// kTooFew, two are kMissing, and "Port_id" counts as missing.
TEST(R2GamesArgs, NeedsAllThreeKeys) {
  struct Case {
    const wchar_t* line;
    ChannelArgsFault fault;
  } cases[] = {
      {L"dv.exe port_id=5000 action_id=a1 language=tc", ChannelArgsFault::kNone},
      {L"dv.exe port_id= action_id= language=", ChannelArgsFault::kNone},
      {L"dv.exe port_id=5000", ChannelArgsFault::kTooFew},
      {L"dv.exe port_id=5000 action_id=a1", ChannelArgsFault::kMissing},
      {L"dv.exe Port_id=5000 action_id=a1 language=en", ChannelArgsFault::kMissing},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseR2GamesArgs(c.line).fault, c.fault);
  // The value is the wide text after '=', kept as text, not read as a number.
  const R2GamesArgs args = ParseR2GamesArgs(L"dv.exe port_id=5000 action_id=a1 language=tc").args;
  EXPECT_EQ(args.port, L"5000");
  EXPECT_EQ(args.actionId, L"a1");
}

// Only the exact lowercase codes tc, cn, ar and vi map to their own language; anything else,
// including "CN", "EN" and the empty string, falls back to "en".
TEST(R2GamesArgs, HallLanguagesMapToTheGames) {
  struct Case {
    const wchar_t* hall;
    const char* game;
  } cases[] = {{L"tc", "zh_TW"}, {L"cn", "zh_CN"}, {L"ar", "ar"}, {L"vi", "vi"},
               {L"EN", "en"},    {L"jp", "en"},    {L"", "en"},   {L"CN", "en"}};
  for (const Case& c : cases) EXPECT_EQ(R2HallLanguage(c.hall), c.game);
}

TEST(R2HallMessages, RequestsCarryTheActionIdAndThePayStaysOnOneLine) {
  // An action request carries action_id and version 1, and ends with a newline.
  EXPECT_EQ(R2ActionRequest("init", "a1"), "{\"action\":\"init\",\"action_id\":\"a1\",\"version\":1}\n");
  struct Case {
    const char* status;
    int reported;
  } cases[] = {{"0", 0}, {"00", 1}, {"1", 1}, {"", 1}};
  for (const Case& c : cases) {
    Json::Value report;
    ASSERT_TRUE(ParseJsonObject(R2LoginReport("a1", c.status), report));
    EXPECT_EQ(report["login_status"].asInt(), c.reported) << c.status;
  }
  // A payment whose params are not a JSON object builds no request.
  EXPECT_FALSE(R2PayRequest("a1", "[1]"));
  // The pay is rewritten as compact JSON on one line: the tab inside the note is escaped, is_sub
  // becomes 0 whatever the game sent, and no newline is added.
  const std::optional<std::string> pay = R2PayRequest("a1", R"({"amount":6,"note":"tab\there","is_sub":9})");
  ASSERT_TRUE(pay);
  EXPECT_EQ(pay->find_first_of("\t\n"), std::string::npos) << *pay;
  Json::Value sent;
  ASSERT_TRUE(ParseJsonObject(*pay, sent));
  EXPECT_EQ(sent["is_sub"].asInt(), 0);
  EXPECT_EQ(sent["action"].asString(), "pay");
  EXPECT_EQ(sent["note"].asString(), "tab\there");
}

TEST(R2HallMessages, TheNoticesNameIsItsReturnActionFirst) {
  struct Case {
    const char* text;
    const char* name;
    int code;
    const char* loginParam;
  } cases[] = {
      {R"({"return_action":"init","action":"pay","code":0,"data":{"login_param":"{\"uid\":\"42\"}"}})", "init", 0,
       R"({"uid":"42"})"},
      {R"({"return_action":null,"action":"passive_close_game","code":"1"})", "passive_close_game", 0, ""},
      {R"({"action":"init","code":1,"data":{"login_param":7}})", "init", 1, ""},
      {R"({"code":3})", "", 3, ""},
  };
  for (const Case& c : cases) {
    const std::optional<R2HallNotice> notice = ReadR2HallNotice(c.text);
    ASSERT_TRUE(notice) << c.text;
    EXPECT_EQ(notice->name, c.name) << c.text;
    EXPECT_EQ(notice->code, c.code) << c.text;
    EXPECT_EQ(notice->loginParam, c.loginParam) << c.text;
  }
  EXPECT_FALSE(ReadR2HallNotice("[1]"));
  // The uid is read only when it is a JSON string; the number 42 gives "".
  EXPECT_EQ(R2LoginUid(R"({"uid":"42"})"), "42");
  EXPECT_EQ(R2LoginUid(R"({"uid":42})"), "");
}

TEST(R2HallMessages, TheLogSeesNoLoginText) {
  const std::string masked =
      MaskedR2Text(R"({"return_action":"init","data":{"login_param":"{\"uid\":\"42\",\"auth\":\"S1\"}"}})");
  EXPECT_EQ(masked.find("S1"), std::string::npos) << masked;
  EXPECT_EQ(masked.find("uid"), std::string::npos) << masked;
  EXPECT_NE(masked.find("\"init\""), std::string::npos) << masked;
}

}  // namespace
}  // namespace GAMELAUNCHER
