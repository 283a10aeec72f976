// dvLauncher in the browser-engine host stand-in (outside/browser): the engine's child processes,
// and the browser channels whose engine does not start (the warning box and -2).
#include <gtest/gtest.h>

#include <json/value.h>

#include "core/base/json/json_text.h"
#include "kit/installation.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kShellBrowserInitFailed = 254;  // -2

Json::Value CallNamed(const kit::Installation& installation, const std::string& call) {
  for (const std::string& line : installation.BrowserHostCalls()) {
    Json::Value record;
    if (ParseJsonObject(line, record) && record.get("call", "").asString() == call) return record;
  }
  return Json::Value();
}

std::vector<std::string> CallNames(const kit::Installation& installation) {
  std::vector<std::string> names;
  for (const std::string& line : installation.BrowserHostCalls()) {
    Json::Value record;
    if (ParseJsonObject(line, record) && record.isMember("call")) names.push_back(record["call"].asString());
  }
  return names;
}

TEST(BrowserModeProcess, AnEngineChildHandsItselfToTheLibraryWithEmptyTexts) {
  kit::Installation installation;
  installation.PlaceBrowserHost("{}");
  EXPECT_EQ(installation.Run({"--type=renderer", "--lang=en", "--x"}), 0);
  EXPECT_EQ(CallNames(installation),
            std::vector<std::string>({"CreateBrowserDllObj", "Init", "RunLoop", "Shutdown", "DestroyBrowserDll"}));
  const Json::Value init = CallNamed(installation, "Init");
  EXPECT_EQ(init["cacheFolder"].asString(), "");
  EXPECT_EQ(init["language"].asString(), "");
  EXPECT_FALSE(init["webMenu"].asBool());
  EXPECT_FALSE(installation.HasLog());
}

TEST(BrowserModeProcess, AnEngineThatDoesNotStartShowsTheWarningAndEndsWithMinusTwo) {
  struct Case {
    const char* name;
    const char* opId;
    const char* hardConfig;  // null: no hardConfig.ini
    bool webMenu;
  } cases[] = {
      {"Microsoft Store, no hardConfig.ini", "2830", nullptr, false},
      {"mobile-game hall, web menu 1", "3281", "[General]\nweb_menu_show=1\n", true},
      {"channel 3501, web menu 11", "3501", "[General]\nweb_menu_show=11\n", false},
      {"KOVEX, web menu 0", "3503", "[General]\nweb_menu_show=0\n", false},
  };
  for (const Case& c : cases) {
    kit::Installation installation;
    installation.WriteInitData(std::string(R"({"op_id": ")") + c.opId + "\"}");
    if (c.hardConfig) installation.world.WriteFile("game/app/hardConfig.ini", c.hardConfig);
    // The Microsoft Store's work folder is the data folder its channel finds later; until then the
    // cache folder stays empty, which fails the same way.
    installation.PlaceBrowserHost(R"({"init": 1})");
    const std::string errors = installation.world.Path("stderr.txt");
    EXPECT_EQ(installation.RunKeepingErrors(errors), kShellBrowserInitFailed) << c.name;
    EXPECT_NE(
        kit::ReadFile(errors).find("MessageBox \"Warning\": Login module initialization failed, please check! [OK]"),
        std::string::npos)
        << c.name << ": " << kit::ReadFile(errors);
    const Json::Value init = CallNamed(installation, "Init");
    if (std::string(c.opId) == "2830") {
      EXPECT_TRUE(init.isNull()) << c.name << ": no cache folder, no engine";
      continue;
    }
    ASSERT_FALSE(init.isNull()) << c.name;
    EXPECT_EQ(init["cacheFolder"].asString(), installation.appDir() + "cefcachegame") << c.name;
    EXPECT_EQ(init["webMenu"].asBool(), c.webMenu) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
