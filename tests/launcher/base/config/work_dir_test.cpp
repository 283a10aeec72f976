// The work folder: the executable's folder, or the data folder the chosen channel's rule gives.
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

TEST(WorkDirTest, TheChosenChannelsFolder) {
  enum class Rule { None, DataFolder, DataFolderButGame408 };
  struct Case {
    const char* name;
    Rule rule;
    bool folderFound;
    std::string gameId;
    std::wstring expected;  // "exe" stands for the executable's folder
  };
  const Case cases[] = {
      {"no channel chosen", Rule::None, true, "", L"exe"},
      {"a data folder", Rule::DataFolder, true, "", kChannelDataFolder},
      {"a data folder, asked with a game id", Rule::DataFolder, true, "408", kChannelDataFolder},
      {"a data folder not found yet", Rule::DataFolder, false, "", L""},
      {"a data folder with a game of its own", Rule::DataFolderButGame408, true, "", kChannelDataFolder},
      {"another game", Rule::DataFolderButGame408, true, "1", kChannelDataFolder},
      {"the game that keeps the executable's folder", Rule::DataFolderButGame408, true, "408", L"exe"},
      {"that game before the folder is found", Rule::DataFolderButGame408, false, "408", L"exe"},
      {"the other games before it is found", Rule::DataFolderButGame408, false, "", L""},
  };
  for (const Case& c : cases) {
    InstalledLauncher launcher;
    FoundFolder found;
    if (c.folderFound) *found.folder = kChannelDataFolder;
    ChosenDataFolder chosen;
    if (c.rule == Rule::DataFolder) chosen.Set(found.Rule());
    if (c.rule == Rule::DataFolderButGame408) chosen.Set(found.Rule("408"));
    const std::wstring exeDir = Utf8ToWide(launcher.exeDir);
    WorkDir workDir(exeDir, chosen);
    EXPECT_EQ(workDir.Get(c.gameId), c.expected == L"exe" ? exeDir : c.expected) << c.name;
  }
}

TEST(WorkDirTest, TheFolderIsKeptForCallsWithoutAGameId) {
  InstalledLauncher launcher;
  FoundFolder found;
  *found.folder = kChannelDataFolder;
  ChosenDataFolder chosen;
  const std::wstring exeDir = Utf8ToWide(launcher.exeDir);
  WorkDir workDir(exeDir, chosen);
  EXPECT_EQ(workDir.Get(""), exeDir);
  // The rule is asked only when there is nothing kept or a game id asks again.
  chosen.Set(found.Rule());
  EXPECT_EQ(workDir.Get(""), exeDir);
  EXPECT_EQ(workDir.Get("1"), kChannelDataFolder);
  EXPECT_EQ(workDir.Get(""), kChannelDataFolder);
}

TEST(WorkDirTest, TheGameOfItsOwnUsesTheExecutableFolderWithoutKeepingIt) {
  InstalledLauncher launcher;
  FoundFolder found;
  *found.folder = kChannelDataFolder;
  ChosenDataFolder chosen;
  chosen.Set(found.Rule("408"));
  const std::wstring exeDir = Utf8ToWide(launcher.exeDir);
  WorkDir workDir(exeDir, chosen);
  EXPECT_EQ(workDir.Get("408"), exeDir);
  EXPECT_EQ(workDir.Get(""), kChannelDataFolder);
  EXPECT_EQ(workDir.Get("408"), exeDir);
  EXPECT_EQ(workDir.Get(""), kChannelDataFolder);
}

TEST(WorkDirTest, AnEmptyDataFolderIsAskedForAgain) {
  InstalledLauncher launcher;
  FoundFolder found;
  ChosenDataFolder chosen;
  chosen.Set(found.Rule());
  WorkDir workDir(Utf8ToWide(launcher.exeDir), chosen);
  EXPECT_EQ(workDir.Get(""), L"");
  *found.folder = kChannelDataFolder;
  EXPECT_EQ(workDir.Get(""), kChannelDataFolder);
  // Once kept, a later change of the channel's folder does not move the work folder.
  *found.folder = L"/elsewhere/";
  EXPECT_EQ(workDir.Get(""), kChannelDataFolder);
}

TEST(WorkDirTest, TheRunningLauncherWithoutAChosenChannelWorksBesideItsExecutable) {
  EXPECT_EQ(GetWorkDir(""), GetExeDir());
}

}  // namespace
}  // namespace GAMELAUNCHER
