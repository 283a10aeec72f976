// A temporary world for the migration tests: D: a fixed drive, E: removable, F: fixed but
// reporting remote storage, each a folder of the world; and a small game folder on D:.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/temp_world.h"

namespace migration_test {

namespace fs = std::filesystem;

class MigrationWorld : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"d", "e", "f"}) fs::create_directories(world_.Path(folder));
    world_.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world_.Path("d") + ";E:=" + world_.Path("e") +
                                         ",removable;F:=" + world_.Path("f") + ",remote-storage");
  }

  // The native path of a path on D:.
  std::string OnD(const std::string& relative) const { return world_.Path("d/" + relative); }
  std::wstring OnDWide(const std::string& relative) const {
    const std::string path = OnD(relative);
    return std::wstring(path.begin(), path.end());  // the world's paths are ASCII
  }
  void WriteOnD(const std::string& relative, const std::string& content) const {
    world_.WriteFile("d/" + relative, content);
  }
  // A game of three files in two folders at D:/old/dvgame_s/game/.
  void WriteGame() const {
    WriteOnD("old/dvgame_s/game/game.exe", "exe");
    WriteOnD("old/dvgame_s/game/res/data/init.dat", "init");
    WriteOnD("old/dvgame_s/game/res/ver.ini", "1.0");
  }
  static constexpr const wchar_t* kGame = L"D:/old/dvgame_s/game/";
  static constexpr int kGameFiles = 3;

  kit::TempWorld world_;
};

}  // namespace migration_test
