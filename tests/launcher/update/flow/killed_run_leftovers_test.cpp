// A run killed after it wrote ver.ini and before it removed its download folder, or inside a
// rewrite of hardConfig.ini, leaves an empty folder or a temporary file; the next run removes
// them, and nothing that is not certainly such a leftover.
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/flow_world.h"

namespace flow_test {
namespace {

namespace fs = std::filesystem;

TEST(KilledRunLeftoversTest, NextRunRemovesOnlyWhatTheKilledRunLeft) {
  FlowWorld w;
  fs::remove_all(w.InstallDir());
  for (const auto& [name, content] : GameV5()) w.world.WriteFile("work/game/" + name, content);
  w.world.WriteFile("work/game/ver.ini", "[General]\nversion=1.0.5\nver_code=5\n");
  w.config->verCode = 5;
  w.config->gameVersion.Set("1.0.5");
  w.world.WriteFile("work/hardConfig.ini", "[GameInfo]\r\n");
  const struct {
    const char* path;
    bool folder;
    bool removed;
  } leftovers[] = {
      {"work/1.0.5_5", true, true},                       // the installed version's emptied download folder
      {"work/1.0.5_4", true, true},                       // the same after increments from an older build
      {"work/1.0.5_6/game_all_package_6", false, false},  // a download the next run resumes
      {"work/1.0.5_7/sub", true, false},                  // not empty
      {"work/1.0.4_4", true, false},                      // not named after the installed version
      {"work/game/1.0.5_5", true, false},                 // not beside the game folder
      {"work/.hardConfig.ini.Ab12Cd", false, true},       // a cut rewrite's temporary
      {"work/game/.ver.ini.Ef34Gh", false, true},         // the same of ver.ini
      {"work/.hardConfig.ini.keep", false, false},        // not a temporary's name
      {"work/.config.ini.Ab12Cd", false, false},          // another file's
  };
  for (const auto& leftover : leftovers) {
    if (leftover.folder) {
      fs::create_directories(w.world.Path(leftover.path));
    } else {
      w.world.WriteFile(leftover.path, "partial");
    }
  }
  fs::create_directories(w.world.Path("elsewhere"));
  fs::create_directory_symlink(w.world.Path("elsewhere"), w.world.Path("work/1.0.5_8"));

  EXPECT_EQ(w.Run(), GAMELAUNCHER::LR_UP_TO_DATE);

  for (const auto& leftover : leftovers) {
    EXPECT_EQ(fs::exists(w.world.Path(leftover.path)), !leftover.removed) << leftover.path;
  }
  EXPECT_TRUE(fs::is_symlink(w.world.Path("work/1.0.5_8"))) << "a link is not a folder of ours";
  EXPECT_TRUE(fs::is_directory(w.world.Path("elsewhere")));
  EXPECT_EQ(ListGame(w.InstallDir()), GameV5());
}

}  // namespace
}  // namespace flow_test
