/*
 * Checks that WriteVersionFile and ReloadVersion carry the game version and numeric code through
 * ver.ini in the configured game folder. It also checks how ReloadVersion treats an empty written
 * value, padded or non-numeric text, and a missing file.
 */
#include "update/install/version_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/temp_world.h"

namespace {

using GAMELAUNCHER::GameConfig;

class VersionFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(world.Path("game"));
    // Test 44 writes game/ver.ini, so ReloadVersion reads ver.ini directly under this folder.
    config.gameFolder.Set(world.Path("game") + "/");
  }

  kit::TempWorld world;
  GameConfig config;
};

TEST_F(VersionFileTest, WrittenValuesReadBack) {
  GAMELAUNCHER::WriteVersionFile(config, "1.2.3", "9");
  // Stale values set after writing show that the reload takes both fields from the file.
  config.gameVersion.Set("old");
  config.verCode = 7;
  GAMELAUNCHER::ReloadVersion(config);
  EXPECT_EQ(config.gameVersion.Get(), "1.2.3");
  EXPECT_EQ(config.verCode.load(), 9);
}

TEST_F(VersionFileTest, EmptyValueLeavesItsKeyAsItWas) {
  GAMELAUNCHER::WriteVersionFile(config, "1.2.3", "9");
  // An empty version leaves version=1.2.3 in the file, while ver_code is overwritten with 10.
  GAMELAUNCHER::WriteVersionFile(config, "", "10");
  GAMELAUNCHER::ReloadVersion(config);
  EXPECT_EQ(config.gameVersion.Get(), "1.2.3");
  EXPECT_EQ(config.verCode.load(), 10);
}

TEST_F(VersionFileTest, ReloadTrimsTheVersionAndReadsABadCodeAsZero) {
  world.WriteFile("game/ver.ini", "[General]\nversion=  2.0 beta\t\nver_code=next\n");
  config.verCode = 7;
  GAMELAUNCHER::ReloadVersion(config);
  EXPECT_EQ(config.gameVersion.Get(), "2.0 beta");
  // ver_code=next has no digits, so it is read as 0 and replaces the earlier 7 instead of being
  // skipped.
  EXPECT_EQ(config.verCode.load(), 0);
}

TEST_F(VersionFileTest, MissingFileChangesNothing) {
  config.gameVersion.Set("1.0");
  config.verCode = 7;
  GAMELAUNCHER::ReloadVersion(config);
  EXPECT_EQ(config.gameVersion.Get(), "1.0");
  EXPECT_EQ(config.verCode.load(), 7);
}

}  // namespace
