// The root of the stand-in's outside state: the setting that moves it, and the default places
// other programs (the crash server, the launcher's crash pipe) find it by.
#include <gtest/gtest.h>

#include <string>

#include "kit/temp_world.h"
#include "windows.h"

namespace {

TEST(StandInRoot, FollowsTheSettingThenTheUsersDataFolder) {
  struct Case {
    const char* name;
    const char* root;  // "" counts as unset
    const char* dataHome;
    const char* home;
    std::string expected;
  } cases[] = {
      {"TheSettingWins", "/w/root", "/w/data", "/w/home", "/w/root"},
      {"ElseTheDataHome", "", "/w/data", "/w/home", "/w/data/dvwin32"},
      {"ElseTheHomeFolder", "", "", "/w/home", "/w/home/.local/share/dvwin32"},
      {"ElseTmp", "", "", "", "/tmp/.local/share/dvwin32"},
  };
  for (const Case& c : cases) {
    kit::TempWorld world;
    world.SetEnv("DV_WIN32_ROOT", c.root);
    world.SetEnv("XDG_DATA_HOME", c.dataHome);
    world.SetEnv("HOME", c.home);
    EXPECT_EQ(win32_standin::StandInRoot(), c.expected) << c.name;
  }
}

}  // namespace
