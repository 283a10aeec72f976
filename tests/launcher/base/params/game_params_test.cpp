// The common game parameters, compared byte for byte with what the game expects.
#include "core/base/params/game_params.h"

#include <gtest/gtest.h>

#include "core/base/json/json_text.h"

namespace GAMELAUNCHER {
namespace {

// A loaded configuration; vsdk_key, device_name and main_domain stay empty.
void Fill(GameConfig& config) {
  // test is written as the number 0, not as a string.
  config.test = 0;
  config.opId = "3747";
  config.accSystemId = "acc";
  config.opGameId = "og";
  config.opAppId = "oa";
  config.appId = "app";
  config.opName = "Epic";
  config.sguid = "X";
  config.deviceId = "0123456789abcdef0123456789abcdef";
  config.language = "zh-CN";
  config.gameType = 2;
  config.gameId = "408";
  config.gameName = "三国";
  config.exeName = "game.exe";
  // Written under the key game_root_path.
  config.gameFolder.Set("/games/dvgame_X/game/");
  config.sdkId = "sdk";
  config.confId = "conf";
  config.schemeId = "scheme";
  config.packageId = "pkg";
  config.vsdkAppId = "vapp";
  config.os = "Win10_64";
  config.sdkVersion = "1.2.5.1003";
  config.screenResolution = "1920*1080";
  config.srvUrl = "https://srv/";
  config.roleUrl = "https://role/";
  config.antiAddictUrl = "https://aas/";
  // Written only when the first extras flag is set.
  config.opGameName = "Saga";
  // Written only when the second extras flag is set.
  config.collectUrl = "https://collect/";
}

// The expected text is compact, has its keys in alphabetical order and ends in a newline. Unset
// fields such as device_name still appear, as empty strings.
TEST(GameParamsTest, TheCommonTextWithAndWithoutTheExtraKeys) {
  const std::string common = R"({"account_system_id":"acc","anti_addict_url":"https://aas/","app_id":"app",)";
  const std::string middle =
      R"("conf_id":"conf","device_id":"0123456789abcdef0123456789abcdef","device_name":"","exe_name":"game.exe",)"
      R"("game_id":"408","game_name":"\u4e09\u56fd","game_root_path":"/games/dvgame_X/game/","game_type":2,)"
      R"("lang":"zh-CN","main_domain":"","op_app_id":"oa","op_game_id":"og",)";
  const std::string tail =
      R"("op_id":"3747","op_name":"Epic","os":"Win10_64","package_id":"pkg","role_url":"https://role/",)"
      R"("scheme_id":"scheme","screen_resolution":"1920*1080","sdk_id":"sdk","sdk_version":"1.2.5.1003",)"
      R"("sguid":"X","srv_url":"https://srv/","test":0,"vsdk_app_id":"vapp","vsdk_key":""})"
      "\n";
  struct Case {
    const char* name;
    GameParamExtras extras;
    std::string expected;
  };
  // Each extra key takes its alphabetical place: collect_url after app_id, and op_game_name after
  // op_game_id.
  const Case cases[] = {
      {"both extras",
       {true, true},
       common + R"("collect_url":"https://collect/",)" + middle + R"("op_game_name":"Saga",)" + tail},
      {"no extras", {false, false}, common + middle + tail},
      {"collect_url only", {false, true}, common + R"("collect_url":"https://collect/",)" + middle + tail},
  };
  GameConfig config;
  Fill(config);
  for (const Case& c : cases) EXPECT_EQ(WriteCompactJson(CommonGameParams(config, c.extras)), c.expected) << c.name;
}

}  // namespace
}  // namespace GAMELAUNCHER
