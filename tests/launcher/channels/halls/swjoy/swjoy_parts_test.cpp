// The Swjoy channel's texts: the hall's command line and what the log may show of it, the
// installer's mark, the redirect's code, and the exchange's address and reply.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "channels/halls/swjoy/swjoy_code_exchange.h"
#include "channels/halls/swjoy/swjoy_hall_args.h"
#include "channels/halls/swjoy/swjoy_redirect.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// 45 characters long, as the redirect test checks.
constexpr char kSwjoyCodePrefix[] = "https://passport.swjoy.com/oauth2/5686/?code=";

TEST(SwjoyHallArgs, EachKeyTakesTheTextAfterItsFirstEqualsSignAndTheLastEntryWins) {
  struct Case {
    const char* name;
    const wchar_t* line;
    SwjoyHallArgs args;
  } cases[] = {
      {"all five",
       L"dvLauncher.exe --winid=77 --token=t1 --source=s --serverid=3 --fcext=f",
       {L"77", L"t1", L"s", L"3", L"f"}},
      {"a token holding =", L"dvLauncher.exe --token=a=b", {L"", L"a=b", L"", L"0", L""}},
      {"an empty server id", L"dvLauncher.exe --serverid=", {L"", L"", L"", L"0", L""}},
      {"a later entry wins", L"dvLauncher.exe --token=first --token=second", {L"", L"second", L"", L"0", L""}},
      {"keys compare exactly", L"dvLauncher.exe --Token=x -token=y --token", {L"", L"", L"", L"0", L""}},
      {"quoted as Windows splits", L"dvLauncher.exe \"--source=a b\"", {L"", L"", L"a b", L"0", L""}},
      {"no entries", L"dvLauncher.exe", {L"", L"", L"", L"0", L""}},
  };
  for (const Case& c : cases) {
    // A missing or empty --serverid comes out as "0", while every other field missing comes out
    // empty.
    const SwjoyHallArgsResult parsed = ParseSwjoyHallArgs(c.line);
    EXPECT_EQ(parsed.args.winId, c.args.winId) << c.name;
    EXPECT_EQ(parsed.args.token, c.args.token) << c.name;
    EXPECT_EQ(parsed.args.source, c.args.source) << c.name;
    EXPECT_EQ(parsed.args.serverId, c.args.serverId) << c.name;
    EXPECT_EQ(parsed.args.fcExt, c.args.fcExt) << c.name;
    // hallArgs is true whenever anything follows the program name, even when no key matches, as in
    // "keys compare exactly".
    EXPECT_EQ(parsed.hallArgs, std::wstring(c.line) != L"dvLauncher.exe") << c.name;
  }
}

TEST(SwjoyHallArgs, TheLogShowsTheLineWithoutTheTokenOrTheAppSecret) {
  // Every value after --token= or --fcext= becomes ***, even one that holds =; the masking matches
  // fcext in any case, as --FCEXT shows, while the parser compares keys exactly; a bare --token
  // with no = is left as it is.
  EXPECT_EQ(MaskedSwjoyCommandLine(L"dvLauncher.exe --winid=77 --token=V1 --token=a=b --FCEXT=V2 --fcext=V3 --token"),
            L"dvLauncher.exe --winid=77 --token=*** --token=*** --FCEXT=*** --fcext=*** --token");
}

TEST(SwjoyRedirect, OnlyTheRedirectAddressWithItsCodeFirstGivesACode) {
  const std::string prefix = kSwjoyCodePrefix;
  EXPECT_EQ(prefix.size(), 45u);
  // The prefix is the redirect address followed by ?code=, so the two stay in step.
  EXPECT_EQ(SwjoyRedirectAddress() + "?code=", prefix);
  struct Case {
    const char* name;
    std::string address;
    // nullopt means no code was found, which is not the same as an empty code being found.
    std::optional<std::string> code;
  } cases[] = {
      {"a code and more", prefix + "abc&state=x", "abc"},
      {"a code alone", prefix + "abc", "abc"},
      {"an empty code before more", prefix + "&state=x", ""},
      {"an empty code", prefix, ""},
      {"the redirect inside another page's query", "https://passport.swjoy.com/login?next=" + prefix + "abc",
       std::nullopt},
      {"another first key", "https://passport.swjoy.com/oauth2/5686/?state=1&code=abc", std::nullopt},
      {"another host", "https://passport.swjoy.com.evil.test/oauth2/5686/?code=abc", std::nullopt},
      {"plain http", "http://passport.swjoy.com/oauth2/5686/?code=abc", std::nullopt},
      {"the login page", "https://passport.swjoy.com/oauth2/authorize?client=1", std::nullopt},
  };
  // A code comes only from an address that starts with the exact prefix, so a longer host, plain
  // http, another first key, or the prefix inside another query all give nullopt.
  for (const Case& c : cases) {
    EXPECT_EQ(SwjoyRedirectCode(c.address), c.code) << c.name;
  }
}

TEST(SwjoyRedirect, TheLogShowsARedirectWithoutItsCode) {
  const std::string prefix = kSwjoyCodePrefix;
  // Only the code's value is masked; the following keys and values, and any address that is not
  // the redirect, stay as they were.
  EXPECT_EQ(MaskedSwjoyAddress(prefix + "SECRETCODE&state=x"), prefix + "***&state=x");
  EXPECT_EQ(MaskedSwjoyAddress(prefix + "SECRETCODE"), prefix + "***");
  EXPECT_EQ(MaskedSwjoyAddress("https://passport.swjoy.com/login?x=1"), "https://passport.swjoy.com/login?x=1");
}

TEST(SwjoyExchange, TheAddressCarriesEachValueEncoded) {
  GameConfig config;
  config.mainDomain = "https://game.example/sw/login";
  config.opId = "90";
  config.gameId = "4&8";
  // Each value is percent-encoded: a space becomes %20, & becomes %26, = becomes %3D, / becomes
  // %2F and + becomes %2B; server_id=1 comes first.
  EXPECT_EQ(SwjoyExchangeUrl(config, "a b&c=d/+"),
            "https://game.example/sw/login?server_id=1&op_id=90&game_id=4%268&code=a%20b%26c%3Dd%2F%2B");
}

TEST(SwjoyExchange, TheReplyGivesTheLoginDataAndTheAccount) {
  const std::string data = R"({"loginResultJson":{"logininfo":{"account":"acc-1"}},"uid":5})";
  const std::string compactData = "{\"loginResultJson\":{\"logininfo\":{\"account\":\"acc-1\"}},\"uid\":5}\n";
  struct Case {
    const char* name;
    std::string reply;
    bool ok;
    std::string swMsg;
    std::string swAccount;
  } cases[] = {
      {"code 1", R"({"code":1,"data":)" + data + "}", true, compactData, "acc-1"},
      {"no code", R"({"data":)" + data + "}", true, compactData, "acc-1"},
      {"a code that is text", R"({"code":"0","data":)" + data + "}", true, compactData, "acc-1"},
      {"code 0", R"({"code":0,"data":)" + data + "}", false, "", ""},
      {"code 2", R"({"code":2,"data":)" + data + "}", false, "", ""},
      {"no account", R"({"code":1,"data":{"loginResultJson":{"logininfo":{}}}})", false,
       "{\"loginResultJson\":{\"logininfo\":{}}}\n", ""},
      {"an account that is no text", R"({"code":1,"data":{"loginResultJson":{"logininfo":{"account":7}}}})", false,
       "{\"loginResultJson\":{\"logininfo\":{\"account\":7}}}\n", ""},
      {"login info that is no object", R"({"code":1,"data":{"loginResultJson":{"logininfo":"x"}}})", false,
       "{\"loginResultJson\":{\"logininfo\":\"x\"}}\n", ""},
      {"data that is no object", R"({"code":1,"data":"x"})", false, "", ""},
      {"an array", "[1]", false, "", ""},
      {"not JSON", "<html>", false, "", ""},
      {"empty", "", false, "", ""},
  };
  for (const Case& c : cases) {
    const SwjoyLoginData login = ReadSwjoyExchangeReply(c.reply);
    EXPECT_EQ(login.ok, c.ok) << c.name;
    EXPECT_EQ(login.swMsg, c.swMsg) << c.name;
    EXPECT_EQ(login.swAccount, c.swAccount) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
