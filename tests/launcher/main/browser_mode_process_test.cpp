// dvLauncher in the browser-engine host stand-in (outside/browser): the engine's child processes,
// and the browser channels whose engine does not start (the warning box and -2), with the test
// channels' build of the process entry.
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
  // The test channels' launcher (test_launcher/): 7101 works beside the executable, 7102 in the data
  // folder it finds when asked, 7103 in one that only its state would fill.
  struct Case {
    const char* name;
    const char* opId;
    const char* hardConfig;  // in the work folder; null: no hardConfig.ini
    bool webMenu;
    const char* cacheFolder;  // below the world; null: no engine is loaded
  } cases[] = {
      {"beside the executable, no hardConfig.ini", "7101", nullptr, false, "game/app/cefcachegame"},
      {"beside the executable, web menu 1", "7101", "[General]\nweb_menu_show=1\n", true, "game/app/cefcachegame"},
      {"beside the executable, web menu 11", "7101", "[General]\nweb_menu_show=11\n", false,
       "game/app/cefcachegame"},
      {"beside the executable, web menu 0", "7101", "[General]\nweb_menu_show=0\n", false, "game/app/cefcachegame"},
      {"a data folder found when asked, web menu 1", "7102", "[General]\nweb_menu_show=1\n", true,
       "data/cefcachegame"},
      {"a data folder not found yet", "7103", nullptr, false, nullptr},
  };
  for (const Case& c : cases) {
    kit::Installation installation(DV_TEST_CHANNELS_LAUNCHER);
    installation.world.SetEnv("DV_TEST_DATA_FOLDER", installation.world.Path("data") + "/");
    installation.WriteInitData(std::string(R"({"op_id": ")") + c.opId + "\"}");
    const std::string workDir = std::string(c.opId) == "7102" ? "data/" : "game/app/";
    if (c.hardConfig) installation.world.WriteFile(workDir + "hardConfig.ini", c.hardConfig);
    installation.PlaceBrowserHost(R"({"init": 1})");
    const std::string errors = installation.world.Path("stderr.txt");
    EXPECT_EQ(installation.RunKeepingErrors(errors), kShellBrowserInitFailed) << c.name;
    EXPECT_NE(
        kit::ReadFile(errors).find("MessageBox \"Warning\": Login module initialization failed, please check! [OK]"),
        std::string::npos)
        << c.name << ": " << kit::ReadFile(errors);
    const Json::Value init = CallNamed(installation, "Init");
    if (!c.cacheFolder) {
      EXPECT_TRUE(init.isNull()) << c.name << ": no cache folder, no engine";
      continue;
    }
    ASSERT_FALSE(init.isNull()) << c.name;
    EXPECT_EQ(init["cacheFolder"].asString(), installation.world.Path(c.cacheFolder)) << c.name;
    EXPECT_EQ(init["webMenu"].asBool(), c.webMenu) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
