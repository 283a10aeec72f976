// The MG channel's state: what it inherits runs as the common suite (its start-up's SDK wait left
// out); here, the game's parameters, the kick-out's warning, the boxes of refused payments and the
// message an SDK answer becomes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "channels/store/mg/mg_channel_state.h"
#include "core/base/json/json_text.h"
#include "UIlib.h"
#include "kit/common_channel_state_suite.h"

namespace GAMELAUNCHER {

// The state past its command line and SDK start-up, for what it inherits.
class MgStateWithoutItsSdk : public MgChannelState {
 public:
  using MgChannelState::MgChannelState;
  bool HandleArgs(int* /*errorCode*/, ChannelContext* /*ctx*/) override { return true; }
};

}  // namespace GAMELAUNCHER

namespace kit {

INSTANTIATE_TYPED_TEST_SUITE_P(Mg, InheritedChannelBehaviour, GAMELAUNCHER::MgStateWithoutItsSdk);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

TEST(MgChannelState, TheGameGetsTheMgKeysAndNoAccount) {
  kit::ChannelStateWorld place;
  place.WriteCustomData(R"({"wnd_visible":0})");
  MgStateWithoutItsSdk state(place.Parts());
  auto config = std::make_shared<GameConfig>();
  config->initData = InitData::FromText(R"({"mg_paycallback_id": "pay-cb-1"})");
  config->exeExtraParam = "--fast";
  config->rvnServerId = "s7";
  config->opGameName = "MgDemoGame";
  config->collectUrl = "https://collect.example/";
  ASSERT_TRUE(state.Init(nullptr, config));
  Json::Value params;
  ASSERT_TRUE(ParseJsonObject(state.BuildGameParams(), params));
  EXPECT_EQ(params["mg_paycallback_id"], "pay-cb-1");
  EXPECT_EQ(params["exe_extra_parame"], "--fast");
  EXPECT_EQ(params["rvn_server_id"], "s7");
  EXPECT_EQ(params["op_game_name"], "MgDemoGame");
  EXPECT_EQ(params["collect_url"], "https://collect.example/");
  EXPECT_FALSE(params.isMember("user_id"));
  EXPECT_FALSE(params.isMember("user_key"));
  EXPECT_FALSE(state.ShowStartProgress()) << "a hidden window shows no start progress";
  state.Uninit();
}

TEST(MgChannelState, AKickOutShowsTheWarningAndEndsGameAndLauncher) {
  kit::ChannelStateWorld place;
  place.WriteCustomData(R"({"wnd_visible":0})");
  MgStateWithoutItsSdk state(place.Parts());
  ASSERT_TRUE(state.Init(nullptr, std::make_shared<GameConfig>()));
  state.OnRevKickedOut();
  ASSERT_EQ(place.host.boxes.size(), 1u) << "the box shows whatever the window's visibility";
  const kit::ShownBox& box = place.host.boxes[0];
  EXPECT_EQ(box.title, L"Warning");
  EXPECT_EQ(box.content, L"Please restart the game.cause:invalid user token");
  EXPECT_EQ(box.skin, L"XML_MSGBOX");
  std::wstring unused;
  box.callback(L"", L"", unused, 0);
  EXPECT_EQ(place.host.Count("CloseGame(1)"), 1);
  EXPECT_EQ(place.host.exits, (std::vector<kit::ExitRequest>{{true, true}}));
  state.Uninit();
}

// An only-Microsoft payment from a token with more than 10 privileges: each refusal shows a box of
// its own, beside those still open.
TEST(MgChannelState, EachRefusedPaymentShowsABoxOfItsOwn) {
  kit::ChannelStateWorld place;
  place.WriteCustomData(R"({"wnd_visible":0})");
  place.world.SetEnv("DV_WIN32_ELEVATED", "1");
  MgStateWithoutItsSdk state(place.Parts());
  ASSERT_TRUE(state.Init(nullptr, std::make_shared<GameConfig>()));
  const auto boxes = [] { return DuiLib::Inspect::WindowsOfClass(L"MicrosoftMGBoxShowClass"); };
  state.Pay(R"({"isOnlyMsPay":"1","sku":"gem"})");
  state.Pay(R"({"isOnlyMsPay":"1","sku":"gem"})");
  EXPECT_EQ(boxes().size(), 2u);
  DestroyWindow(boxes().front());
  state.Pay(R"({"isOnlyMsPay":"1","sku":"gold"})");
  EXPECT_EQ(boxes().size(), 2u) << "the closed box is gone, the new one shows beside the other";
  state.Uninit();
}

TEST(MgCallbackText, IsOneLineWithTheCodeAsANumber) {
  const std::string text = MgCallbackText("MG_IsRating", 1, "1;rated");
  EXPECT_EQ(text.find('\n'), std::string::npos);
  Json::Value message;
  ASSERT_TRUE(ParseJsonObject(text, message));
  EXPECT_EQ(message["mg_callback"], "MG_IsRating");
  EXPECT_TRUE(message["code"].isInt());
  EXPECT_EQ(message["code"], 1);
  EXPECT_EQ(message["msg"], "1;rated");
}

}  // namespace
}  // namespace GAMELAUNCHER
