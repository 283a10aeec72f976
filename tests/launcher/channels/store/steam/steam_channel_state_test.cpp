// The Steam channel's state: what it inherits runs as the common suite, with a Steam client's
// values; here, the start-up with and without the client, the values in the game's parameters,
// the languages, and what the binding's outcome does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "channels/store/steam/steam_channel_state.h"
#include "core/base/json/json_text.h"
#include "kit/common_channel_state_suite.h"
#include "kit/opened_url_log.h"

namespace GAMELAUNCHER {

// The test game's app id as text, equal to the appId 480 the running client reports, so the
// start-up match succeeds.
constexpr char kSteamTestAppId[] = "480";

// A logged-on client of the test app with a ticket, a user id and the language name "koreana",
// which the table maps to "kr".
SteamClientValues RunningSteamClient() {
  SteamClientValues client;
  client.appId = 480;
  client.loggedOn = true;
  client.ticket = "14000000ab12cd34ef";
  client.userId = "76561197960287930";
  client.language = "koreana";
  return client;
}

// The state as a running Steam client leaves it, for the common suite.
class SteamStateOfARunningClient : public SteamChannelState {
 public:
  // The common suite builds states from CommonChannelParts alone, so this wrapper adds the running
  // client and the account-union origin.
  explicit SteamStateOfARunningClient(CommonChannelParts common)
      : SteamChannelState(SteamChannelParts{std::move(common), RunningSteamClient(), kAccountUnionOrigin}) {}
};

}  // namespace GAMELAUNCHER

namespace kit {

// Tells the common suite how to start this state: it gives the config the app id the client
// reports before calling Init.
template <>
struct ChannelStateStart<GAMELAUNCHER::SteamStateOfARunningClient> {
  static constexpr bool readsVisible = true;
  static bool Init(GAMELAUNCHER::SteamStateOfARunningClient& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    config->opAppId = GAMELAUNCHER::kSteamTestAppId;
    return state.Init(nullptr, std::move(config));
  }
};

// Runs the inherited suite once, under the name Steam, against the wrapped state.
INSTANTIATE_TYPED_TEST_SUITE_P(Steam, InheritedChannelBehaviour, GAMELAUNCHER::SteamStateOfARunningClient);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

// bindFlag is a number here but must reach the game as the text "-3". collectUrl and opGameName
// are set so the parameters test can prove they are left out.
std::shared_ptr<GameConfig> SteamConfig(const std::string& opAppId = kSteamTestAppId) {
  auto config = std::make_shared<GameConfig>();
  config->opId = kSteamChannelId;
  config->opAppId = opAppId;
  config->gameId = "408";
  config->bindFlag = -3;
  config->bindDomain = "bind.example";
  config->collectUrl = "https://collect.example/";
  config->opGameName = "Op Game";
  return config;
}

class SteamChannelStateTest : public testing::Test {
 protected:
  // Writes empty custom data before any state is built from place.
  SteamChannelStateTest() { place.WriteCustomData("{}"); }

  std::unique_ptr<SteamChannelState> StateOf(SteamClientValues client) {
    return std::make_unique<SteamChannelState>(
        SteamChannelParts{place.Parts(), std::move(client), kAccountUnionOrigin});
  }

  kit::ChannelStateWorld place;
};

// Init must return false without throwing and without asking the host to exit. An app id is read
// as std::stoi reads it, so " +480abc" gives 480 and passes. "4294967776" and "99999999999" exceed
// int, so std::stoi throws out_of_range, which Init must turn into false.
TEST_F(SteamChannelStateTest, StartUpNeedsTheClientOfTheGamesAppAndItsPlayer) {
  SteamClientValues notLoggedOn = RunningSteamClient();
  notLoggedOn.loggedOn = false;
  struct Case {
    const char* name;
    SteamClientValues client;
    std::string opAppId;
    bool ok;
  } cases[] = {
      {"the running client", RunningSteamClient(), kSteamTestAppId, true},
      {"no client", SteamClientValues(), kSteamTestAppId, false},
      {"another game's client", RunningSteamClient(), "570", false},
      {"not logged on", notLoggedOn, kSteamTestAppId, false},
      // No exception leaves Init, whatever the configuration holds.
      {"an empty app id", RunningSteamClient(), "", false},
      {"an app id of letters", RunningSteamClient(), "steam", false},
      {"an app id past 32 bits", RunningSteamClient(), "99999999999", false},
      {"a negative app id", RunningSteamClient(), "-480", false},
      // Read as std::stoi reads it.
      {"blanks and a sign before, a tail after", RunningSteamClient(), std::string(" +") + kSteamTestAppId + "abc",
       true},
      {"an app id past int", RunningSteamClient(), "4294967776", false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<SteamChannelState> state = StateOf(c.client);
    EXPECT_EQ(state->Init(nullptr, SteamConfig(c.opAppId)), c.ok) << c.name;
    EXPECT_TRUE(place.host.exits.empty()) << c.name;
    state->Uninit();
  }
}

// A missing ticket or user id makes Init ask the host for one exit, {true, true}. A language name
// outside the table only fails Init and requests no exit. Each case uses a fresh world so the
// recorded exits do not pile up.
TEST_F(SteamChannelStateTest, AMissingTicketOrUserEndsTheRunAndAnUnknownLanguageOnlyFailsIt) {
  SteamClientValues noTicket = RunningSteamClient();
  noTicket.ticket.clear();
  SteamClientValues noUser = RunningSteamClient();
  noUser.userId.clear();
  SteamClientValues englishNamed = RunningSteamClient();
  englishNamed.language = "Korean";
  struct Case {
    const char* name;
    SteamClientValues client;
    std::vector<kit::ExitRequest> exits;
  } cases[] = {
      {"no ticket", noTicket, {{true, true}}},
      {"no user id", noUser, {{true, true}}},
      {"a language outside the table", englishNamed, {}},
  };
  for (const Case& c : cases) {
    kit::ChannelStateWorld fresh;
    fresh.WriteCustomData("{}");
    SteamChannelState state(SteamChannelParts{fresh.Parts(), c.client, kAccountUnionOrigin});
    EXPECT_FALSE(state.Init(nullptr, SteamConfig())) << c.name;
    EXPECT_EQ(fresh.host.exits, c.exits) << c.name;
    state.Uninit();
  }
}

// Matching is exact and case-sensitive: "Koreana", "korean" and a trailing blank all give an empty
// code, as does an empty name.
TEST(SteamLanguageCode, TakesExactlyTheNamesOfTheTable) {
  struct Case {
    const char* steamName;
    const char* code;
  } cases[] = {
      {"schinese", "zh_CN"}, {"tchinese", "zh_TW"}, {"japanese", "jp"}, {"koreana", "kr"},
      {"english", "en"},     {"arabic", "ar"},      {"Koreana", ""},    {"korean", ""},
      {"Korean", ""},        {"", ""},              {"english ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SteamLanguageCode(c.steamName), c.code) << c.steamName;
}

// The game's parameters carry the client's ticket and user id and the mapped language. bind_flag
// arrives as a JSON string, and the four keys in the loop must be absent.
TEST_F(SteamChannelStateTest, TheGameGetsTheClientsValuesAndTheBindingFlagAsText) {
  std::unique_ptr<SteamChannelState> state = StateOf(RunningSteamClient());
  ASSERT_TRUE(state->Init(nullptr, SteamConfig()));
  Json::Value params;
  ASSERT_TRUE(ParseJsonObject(state->BuildGameParams(), params));
  EXPECT_EQ(params["user_key"], "14000000ab12cd34ef");
  EXPECT_EQ(params["user_id"], "76561197960287930");
  EXPECT_EQ(params["steam_lang"], "kr");
  EXPECT_TRUE(params["bind_flag"].isString());
  EXPECT_EQ(params["bind_flag"], "-3");
  EXPECT_EQ(params["bind_domain"], "bind.example");
  for (const char* absent : {"collect_url", "exe_extra_parame", "rvn_server_id", "op_game_name"}) {
    EXPECT_FALSE(params.isMember(absent)) << absent;
  }
  state->Uninit();
}

// OnAction reports the hardware info and then starts the program, in that order and with no other
// host calls.
TEST_F(SteamChannelStateTest, TheStartWaitsForTheClientsValues) {
  std::unique_ptr<SteamChannelState> state = StateOf(RunningSteamClient());
  ASSERT_TRUE(state->Init(nullptr, SteamConfig()));
  state->OnAction();
  EXPECT_EQ(place.host.calls, (std::vector<std::string>{"ReportHardwareInfo", "StartProgram"}));
  state->Uninit();
}

// An OpenUrl call with 1 as its second argument opens nothing. Only the call with 0 may open its
// address in the browser.
TEST_F(SteamChannelStateTest, AnAddressForTheOverlayOpensNothing) {
  const kit::OpenedUrlLog opened(place.world);
  std::unique_ptr<SteamChannelState> state = StateOf(RunningSteamClient());
  ASSERT_TRUE(state->Init(nullptr, SteamConfig()));
  const std::vector<kit::OpenedUrlLog::Case> cases = {
      {"the browser", R"({"url":"https://help.example/a"})", "https://help.example/a"},
  };
  opened.ExpectOnlyTheirAddresses(
      [&](const std::string& params) {
        state->OpenUrl(R"({"url":"https://overlay.example/"})", 1);
        state->OpenUrl(params, 0);
      },
      cases, "http://marker.test/");
  state->Uninit();
}

// OnBindResult with -100 makes the host's CloseGame run once, with 1 when the host knows a game
// process id and 0 when the id is 0. gamePid is set on a fresh world per case.
TEST_F(SteamChannelStateTest, ClosingTheGameFromTheBindingWindowEndsItsProcessOrAsksItsWindow) {
  struct Case {
    const char* name;
    DWORD gamePid;
    const char* call;
  } cases[] = {
      {"a running game", 4242, "CloseGame(1)"},
      {"no process known", 0, "CloseGame(0)"},
  };
  for (const Case& c : cases) {
    kit::ChannelStateWorld fresh;
    fresh.WriteCustomData("{}");
    fresh.host.gamePid = c.gamePid;
    SteamChannelState state(SteamChannelParts{fresh.Parts(), RunningSteamClient(), kAccountUnionOrigin});
    ASSERT_TRUE(state.Init(nullptr, SteamConfig())) << c.name;
    state.OnBindResult(-100, "close game.");
    EXPECT_EQ(fresh.host.Count(c.call), 1) << c.name;
    state.Uninit();
  }
}

// The result handed back is a single line of JSON naming Steam_LoginBind, with code as a JSON
// integer rather than text and the bind text as data.
TEST(SteamBindResultText, IsOneLineWithTheCodeAsANumber) {
  const std::string text = SteamBindResultText(0, "vtv-77");
  EXPECT_EQ(text.find('\n'), std::string::npos);
  Json::Value result;
  ASSERT_TRUE(ParseJsonObject(text, result));
  EXPECT_EQ(result["steam_callback"], "Steam_LoginBind");
  EXPECT_TRUE(result["code"].isInt());
  EXPECT_EQ(result["code"], 0);
  EXPECT_EQ(result["data"], "vtv-77");
}

}  // namespace
}  // namespace GAMELAUNCHER
