// The work folder: the executable's folder, or the data folder a store channel gives.
#include "core/base/config/work_dir.h"

#include <gtest/gtest.h>

#include "installed_launcher.h"
#include "support/folders/exe_paths.h"

namespace GAMELAUNCHER {
namespace {

const std::wstring kStoreFolder = L"/store/data/";
const std::wstring kMgFolder = L"/mg/data/";

TEST(WorkDirTest, EachChannelsFolder) {
  struct Case {
    const char* name;
    const char* initData;  // null: no init.dat
    bool foldersSet;
    std::string gameId;
    std::wstring expected;  // "exe" stands for the executable's folder
  };
  const Case cases[] = {
      {"no init.dat", nullptr, true, "", L"exe"},
      {"another channel", R"({"op_id": "3747"})", true, "", L"exe"},
      {"a numeric channel id is no id", R"({"op_id": 2830})", true, "", L"exe"},
      {"Microsoft Store", R"({"op_id": "2830"})", true, "", kStoreFolder},
      {"Microsoft Store with a game id", R"({"op_id": "2830"})", true, "408", kStoreFolder},
      {"Microsoft Store before its folder is known", R"({"op_id": "2830"})", false, "", L""},
      {"MG 3282", R"({"op_id": "3282"})", true, "", kMgFolder},
      {"MG 3283", R"({"op_id": "3283"})", true, "1", kMgFolder},
      {"MG 3283 for game 408", R"({"op_id": "3283"})", true, "408", L"exe"},
      {"MG for game 408 before its folder is known", R"({"op_id": "3282"})", false, "408", L"exe"},
      {"MG before its folder is known", R"({"op_id": "3282"})", false, "", L""},
  };
  for (const Case& c : cases) {
    InstalledLauncher launcher;
    if (c.initData) launcher.WriteInitData(c.initData);
    ChannelDataFolders folders;
    if (c.foldersSet) {
      folders.Set(ChannelDataKind::MicrosoftStore, kStoreFolder);
      folders.Set(ChannelDataKind::MG, kMgFolder);
    }
    const std::wstring exeDir = Utf8ToWide(launcher.exeDir);
    WorkDir workDir(exeDir, folders);
    EXPECT_EQ(workDir.Get(c.gameId), c.expected == L"exe" ? exeDir : c.expected) << c.name;
  }
}

TEST(WorkDirTest, TheFolderIsKeptForCallsWithoutAGameId) {
  InstalledLauncher launcher;
  launcher.WriteInitData(R"({"op_id": "3747"})");
  ChannelDataFolders folders;
  folders.Set(ChannelDataKind::MicrosoftStore, kStoreFolder);
  const std::wstring exeDir = Utf8ToWide(launcher.exeDir);
  WorkDir workDir(exeDir, folders);
  EXPECT_EQ(workDir.Get(""), exeDir);
  // The channel id is read only when there is nothing kept or a game id asks again.
  launcher.WriteInitData(R"({"op_id": "2830"})");
  EXPECT_EQ(workDir.Get(""), exeDir);
  EXPECT_EQ(workDir.Get("1"), kStoreFolder);
  EXPECT_EQ(workDir.Get(""), kStoreFolder);
}

TEST(WorkDirTest, MgGame408UsesTheExecutableFolderWithoutKeepingIt) {
  InstalledLauncher launcher;
  launcher.WriteInitData(R"({"op_id": "3283"})");
  ChannelDataFolders folders;
  folders.Set(ChannelDataKind::MG, kMgFolder);
  const std::wstring exeDir = Utf8ToWide(launcher.exeDir);
  WorkDir workDir(exeDir, folders);
  EXPECT_EQ(workDir.Get("408"), exeDir);
  EXPECT_EQ(workDir.Get(""), kMgFolder);
  EXPECT_EQ(workDir.Get("408"), exeDir);
  EXPECT_EQ(workDir.Get(""), kMgFolder);
}

TEST(WorkDirTest, AnEmptyDataFolderIsAskedForAgain) {
  InstalledLauncher launcher;
  launcher.WriteInitData(R"({"op_id": "2830"})");
  ChannelDataFolders folders;
  WorkDir workDir(Utf8ToWide(launcher.exeDir), folders);
  EXPECT_EQ(workDir.Get(""), L"");
  folders.Set(ChannelDataKind::MicrosoftStore, kStoreFolder);
  EXPECT_EQ(workDir.Get(""), kStoreFolder);
  // Once kept, a later change of the store's folder does not move the work folder.
  folders.Set(ChannelDataKind::MicrosoftStore, L"/elsewhere/");
  EXPECT_EQ(workDir.Get(""), kStoreFolder);
}

TEST(WorkDirTest, TheRunningLauncherWithoutInitDataWorksBesideItsExecutable) { EXPECT_EQ(GetWorkDir(""), GetExeDir()); }

}  // namespace
}  // namespace GAMELAUNCHER
