/*
 * Checks GameLogFolder: from the %USERNAME% marker on, the rest after "AppData" goes under the
 * given AppData folder, dropping any text before the marker; any other path is appended to the
 * launcher folder, and empty stays empty.
 */
#include "core/app/flow/game_log_folder.h"

#include <gtest/gtest.h>

namespace GAMELAUNCHER {
namespace {

TEST(GameLogFolderTest, TheMarkerLeadsUnderTheUsersAppDataElseBelowTheLauncher) {
  struct Case {
    const char* name;
    std::string gameDumpDir;
    std::wstring folder;
  } cases[] = {
      {"the marker and LocalLow", "%USERNAME%/AppData/LocalLow/x", L"/home/p/AppData/LocalLow/x"},
      {"text before the marker is dropped", "C:/Users/%USERNAME%/AppData/Local/Game", L"/home/p/AppData/Local/Game"},
      {"a folder below the launcher", "game/logs", L"/opt/launcher/game/logs"},
      {"nothing configured", "", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameLogFolder(c.gameDumpDir, L"/opt/launcher/", L"/home/p/AppData"), c.folder) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
