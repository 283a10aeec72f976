// The application follows the running channel's row in the channel table: browser mode with its
// cache in the work folder, a data folder the channel finds only after the application was made,
// and the prefix of the language scripts. A channel id without a row has the defaults.
#include <gtest/gtest.h>

#include <memory>

#include "context/context_world.h"
#include "core/app/app/launcher_app.h"
#include "core/base/config/work_dir.h"
#include "duilib/paint_manager.h"
#include "duilib/resource_manager.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Parts whose work folder follows the rules of the table's rows, as the running launcher's does.
AppParts RuleFollowingParts(ContextWorld& place, WorkDir& workDir) {
  AppParts parts = place.LauncherAppParts();
  parts.context.paths.workDir = [&workDir](const std::string& gameId) { return workDir.Get(gameId); };
  return parts;
}

// Rows: "7301" runs in the browser beside the executable, "7302" in the browser in a data folder
// that it finds once foundFolder is set, "7303" keeps its language scripts in "dv-" folders.
struct TraitsWorld {
  explicit TraitsWorld(const std::string& opId)
      : workDir(Utf8ToWide(place.exeDir), place.dataFolder), app(RuleFollowingParts(place, workDir)) {
    place.WriteInitData(opId);
    ChannelTraits browser;
    browser.browserMode = true;
    ChannelTraits browserInDataFolder = browser;
    browserInDataFolder.dataFolder.folder = [this] { return foundFolder; };
    ChannelTraits dvScripts;
    dvScripts.languageScriptPrefix = "lang//dv-";
    app.context().ChooseChannel({{"7301", nullptr, nullptr, browser, ChannelHooks()},
                                 {"7302", nullptr, nullptr, browserInDataFolder, ChannelHooks()},
                                 {"7303", nullptr, nullptr, dvScripts, ChannelHooks()}});
  }

  std::wstring DataFolder() const { return Utf8ToWide(place.world.Path("data") + "/"); }

  ContextWorld place;
  std::wstring foundFolder;  // "" until the channel found it
  WorkDir workDir;
  LauncherApp app;
};

TEST(AppChannelTraits, BrowserModeAndItsCacheFolderFollowTheRow) {
  enum class Cache { LeftAlone, BesideExe, InDataFolder };
  struct Case {
    const char* name;
    const char* opId;
    bool folderFound;
    bool browserMode;
    Cache cache;
  } cases[] = {
      {"browser beside the executable", "7301", false, true, Cache::BesideExe},
      {"browser in a data folder not found yet", "7302", false, true, Cache::LeftAlone},
      {"browser in a data folder found", "7302", true, true, Cache::InDataFolder},
      {"not a browser channel", "7303", true, false, Cache::LeftAlone},
      {"a channel without a row", "7399", true, false, Cache::LeftAlone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraitsWorld world(c.opId);
    if (c.folderFound) world.foundFolder = world.DataFolder();
    std::wstring cacheFolder;
    EXPECT_EQ(world.app.IsBrowserMode(cacheFolder), c.browserMode);
    const std::wstring folder = c.cache == Cache::BesideExe      ? Utf8ToWide(world.place.exeDir)
                                : c.cache == Cache::InDataFolder ? world.DataFolder()
                                                                 : L"";
    EXPECT_EQ(cacheFolder, folder.empty() ? L"" : folder + L"cefcachegame");
  }
}

TEST(AppChannelTraits, TheLanguageSettingIsReadFromTheDataFolderOnceTheChannelFoundIt) {
  TraitsWorld world("7302");
  world.place.world.WriteFile("data/hardConfig.ini", "[General]\r\nlang_name=zh_CN\r\n");
  EXPECT_EQ(world.app.ReadLanguageSetting(), L"");
  world.foundFolder = world.DataFolder();
  EXPECT_EQ(world.app.ReadLanguageSetting(), L"zh_CN");
}

TEST(AppChannelTraits, LanguageScriptsTakeTheRowsPrefix) {
  struct Case {
    const char* opId;
    const char* enScript;
  } cases[] = {{"7303", "lang//dv-en//lang.js"}, {"7301", "lang//en//lang.js"}, {"7399", "lang//en//lang.js"}};
  for (const Case& c : cases) {
    TraitsWorld world(c.opId);
    // The repository's language list; the world's destructor lets the skin go.
    DuiLib::CPaintManagerUI::SetResourcePath(L"" DV_RES_DIR);
    ASSERT_TRUE(DuiLib::CResourceManager::GetInstance()->LoadResource(L"res.xml"));
    world.app.LoadLanguageList();
    EXPECT_EQ(world.app.GetLangScriptPath("en"), c.enScript) << c.opId;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
