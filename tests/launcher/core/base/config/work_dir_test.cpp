// The work folder: the executable's folder, or the data folder a channel's rule gives.
#include "core/base/config/work_dir.h"

#include <gtest/gtest.h>

#include <memory>

#include "installed_launcher.h"
#include "support/folders/exe_paths.h"

namespace GAMELAUNCHER {
namespace {

const std::wstring kChannelDataFolder = L"/store/data/";

// A channel's data folder, which the channel fills once it knows it.
struct FoundFolder {
  std::shared_ptr<std::wstring> folder = std::make_shared<std::wstring>();

  DataFolderRule Rule(std::string exeFolderGameId = "") const {
    return {[folder = folder] { return *folder; }, std::move(exeFolderGameId)};
  }
};

TEST(WorkDirTest, EachChannelsFolder) {
  struct Case {
    const char* name;
    const char* initData;  // null: no init.dat
    bool folderFound;
    std::string gameId;
    std::wstring expected;  // "exe" stands for the executable's folder
  };
  // Channel "10" has a data folder; "20" too, except for game "408"; "30" has no rule.
  const Case cases[] = {
      {"no init.dat", nullptr, true, "", L"exe"},
      {"a channel without a rule", R"({"op_id": "30"})", true, "", L"exe"},
      {"a numeric channel id is no id", R"({"op_id": 10})", true, "", L"exe"},
      {"a data folder", R"({"op_id": "10"})", true, "", kChannelDataFolder},
      {"a data folder, asked with a game id", R"({"op_id": "10"})", true, "408", kChannelDataFolder},
      {"a data folder not found yet", R"({"op_id": "10"})", false, "", L""},
      {"a data folder with a game of its own", R"({"op_id": "20"})", true, "", kChannelDataFolder},
      {"another game", R"({"op_id": "20"})", true, "1", kChannelDataFolder},
      {"the game that keeps the executable's folder", R"({"op_id": "20"})", true, "408", L"exe"},
      {"that game before the folder is found", R"({"op_id": "20"})", false, "408", L"exe"},
      {"the other games before it is found", R"({"op_id": "20"})", false, "", L""},
  };
  for (const Case& c : cases) {
    InstalledLauncher launcher;
    if (c.initData) launcher.WriteInitData(c.initData);
    FoundFolder found;
    if (c.folderFound) *found.folder = kChannelDataFolder;
    DataFolderRules rules;
    rules.Set("10", found.Rule());
    rules.Set("20", found.Rule("408"));
    const std::wstring exeDir = Utf8ToWide(launcher.exeDir);
    WorkDir workDir(exeDir, rules);
    EXPECT_EQ(workDir.Get(c.gameId), c.expected == L"exe" ? exeDir : c.expected) << c.name;
  }
}

TEST(WorkDirTest, TheFolderIsKeptForCallsWithoutAGameId) {
  InstalledLauncher launcher;
  launcher.WriteInitData(R"({"op_id": "30"})");
  FoundFolder found;
  *found.folder = kChannelDataFolder;
  DataFolderRules rules;
  rules.Set("10", found.Rule());
  const std::wstring exeDir = Utf8ToWide(launcher.exeDir);
  WorkDir workDir(exeDir, rules);
  EXPECT_EQ(workDir.Get(""), exeDir);
  // The channel id is read only when there is nothing kept or a game id asks again.
  launcher.WriteInitData(R"({"op_id": "10"})");
  EXPECT_EQ(workDir.Get(""), exeDir);
  EXPECT_EQ(workDir.Get("1"), kChannelDataFolder);
  EXPECT_EQ(workDir.Get(""), kChannelDataFolder);
}

TEST(WorkDirTest, TheGameOfItsOwnUsesTheExecutableFolderWithoutKeepingIt) {
  InstalledLauncher launcher;
  launcher.WriteInitData(R"({"op_id": "20"})");
  FoundFolder found;
  *found.folder = kChannelDataFolder;
  DataFolderRules rules;
  rules.Set("20", found.Rule("408"));
  const std::wstring exeDir = Utf8ToWide(launcher.exeDir);
  WorkDir workDir(exeDir, rules);
  EXPECT_EQ(workDir.Get("408"), exeDir);
  EXPECT_EQ(workDir.Get(""), kChannelDataFolder);
  EXPECT_EQ(workDir.Get("408"), exeDir);
  EXPECT_EQ(workDir.Get(""), kChannelDataFolder);
}

TEST(WorkDirTest, AnEmptyDataFolderIsAskedForAgain) {
  InstalledLauncher launcher;
  launcher.WriteInitData(R"({"op_id": "10"})");
  FoundFolder found;
  DataFolderRules rules;
  rules.Set("10", found.Rule());
  WorkDir workDir(Utf8ToWide(launcher.exeDir), rules);
  EXPECT_EQ(workDir.Get(""), L"");
  *found.folder = kChannelDataFolder;
  EXPECT_EQ(workDir.Get(""), kChannelDataFolder);
  // Once kept, a later change of the channel's folder does not move the work folder.
  *found.folder = L"/elsewhere/";
  EXPECT_EQ(workDir.Get(""), kChannelDataFolder);
}

TEST(WorkDirTest, TheRunningLauncherWithoutInitDataWorksBesideItsExecutable) { EXPECT_EQ(GetWorkDir(""), GetExeDir()); }

}  // namespace
}  // namespace GAMELAUNCHER
