// The publisher channel's state: what it inherits runs as the common suite (with a sign-in that
// succeeds at once); here, the sign-in's result, the parameters the game gets, the payment ids, the
// return links the SDK is handed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "channels/store/publisher/pelmor_channel_state.h"
#include "channels/store/publisher/pelmor_sdk_helper.h"
#include "core/base/json/json_text.h"
#include "kit/channel_state_world.h"
#include "kit/common_channel_state_suite.h"

namespace kit {

// Gives the common suite a sign-in that returns account "77" with token "t" at once, so Init never
// waits on the SDK.
template <>
struct ChannelStateStart<GAMELAUNCHER::PelMorChannelState> {
  static constexpr bool readsVisible = true;
  static bool Init(GAMELAUNCHER::PelMorChannelState& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    state.UseSignIn([](const std::string&) { return GAMELAUNCHER::PelMorGameLogin{"77", "t"}; });
    return state.Init(nullptr, std::move(config));
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(PelMor, InheritedChannelBehaviour, GAMELAUNCHER::PelMorChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

class PelMorStateTest : public testing::Test {
 protected:
  // state is built from place.Parts(), which relies on place being declared first.
  PelMorStateTest() : state(place.Parts()) { place.WriteCustomData("{}"); }
  ~PelMorStateTest() override { state.Uninit(); }

  // std::nullopt stands for a failed sign-in; the lambda records the app key it was asked with.
  bool Start(std::optional<PelMorGameLogin> login) {
    auto config = std::make_shared<GameConfig>();
    config->opAppKey = "app-key-9";
    config->bindFlag = 2;
    config->bindDomain = "bind.example";
    state.UseSignIn([this, login](const std::string& appKey) {
      askedAppKey = appKey;
      return login;
    });
    // opAppKey is what the sign-in receives; bindFlag and bindDomain are expected to pass into the
    // game parameters.
    return state.Init(nullptr, config);
  }
  Json::Value Params() {
    Json::Value params;
    EXPECT_TRUE(ParseJsonObject(state.BuildGameParams(), params));
    return params;
  }

  kit::ChannelStateWorld place;
  PelMorChannelState state;
  std::string askedAppKey;
};

TEST_F(PelMorStateTest, TheGameLoginBecomesTheGamesAccountAndOnlyThenTheProgramStarts) {
  ASSERT_TRUE(Start(PelMorGameLogin{"77", "game-token-1"}));
  EXPECT_EQ(askedAppKey, "app-key-9");
  const Json::Value params = Params();
  EXPECT_EQ(params["user_id"].asString(), "77");
  EXPECT_EQ(params["user_key"].asString(), "game-token-1");
  // The integer bindFlag 2 is sent as the string "2".
  EXPECT_EQ(params["bind_flag"], Json::Value("2")) << "a string, not a number";
  EXPECT_EQ(params["bind_domain"].asString(), "bind.example");
  EXPECT_FALSE(params.isMember("op_game_name"));
  EXPECT_FALSE(params.isMember("collect_url"));
  state.OnAction();
  // Only OnAction reaches the host, with no CreateMainWnd first, unlike the Microsoft Store
  // channel.
  EXPECT_EQ(place.host.calls, (std::vector<std::string>{"ReportHardwareInfo", "StartProgram"}));
}

TEST_F(PelMorStateTest, ASignInThatFailedFailsTheStart) {
  EXPECT_FALSE(Start(std::nullopt));
  state.OnAction();
  // A failed start leaves OnAction with no host calls at all.
  EXPECT_EQ(place.host.calls, std::vector<std::string>());
}

TEST(PelMorPaymentIds, OnlyStringsCount) {
  struct Case {
    const char* params;
    const char* serverId;
    const char* roleId;
  } cases[] = {
      {R"({"server_id":"s1","role_id":"r1"})", "s1", "r1"},
      {R"({"server_id":7,"role_id":"r1"})", "", "r1"},
      {R"({"role_id":null})", "", ""},
      {"not json", "", ""},
      {R"(["s1","r1"])", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    // Each id is kept only when it is a string: server_id 7 gives "", while text that is not JSON,
    // or an array, gives two empty strings.
    EXPECT_EQ(PelMorPaymentIds(c.params), std::make_pair(std::string(c.serverId), std::string(c.roleId)));
  }
}

TEST(PelMorSchemeCallback, OnlyTheSecondArgumentWithTheSchemeGoesToTheSdk) {
  struct Case {
    const wchar_t* commandLine;
    const char* passed;
  } cases[] = {
      {L"dvLauncher.exe \"com.pelmor.launcher://login?type=login&code=c1\"",
       "com.pelmor.launcher://login?type=login&code=c1"},
      {L"dvLauncher.exe com.pelmor.launcher://", "com.pelmor.launcher://"},
      {L"dvLauncher.exe COM.pelmor.launcher://login", ""},
      {L"dvLauncher.exe other com.pelmor.launcher://login", ""},
      {L"dvLauncher.exe com.pelmor.launcher:/", ""},
      {L"dvLauncher.exe", ""},
      {L"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.commandLine)));
    // A value goes through only when the second argument starts with the scheme plus "://", with
    // matching case; surrounding quotes are removed, and a third argument or a short ":/" gives
    // "".
    EXPECT_EQ(SchemeCallbackOf(c.commandLine, "com.pelmor.launcher"), c.passed);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
