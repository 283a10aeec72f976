// The mobile game's cache where something was planted in place of its files or an account's
// folder: nothing outside the cache changes, nothing waits, and a planted file reads as none.
#include <gtest/gtest.h>
#include <json/value.h>
#include <sys/stat.h>

#include <string>

#include "channels/home/mobile_game/mobile_game_settings.h"
#include "channels/shared/page_login/page_account_cache.h"
#include "kit/planted_file.h"
#include "kit/temp_world.h"

namespace GAMELAUNCHER {
namespace {

Json::Value Record() {
  Json::Value record(Json::objectValue);
  record["uuid"] = "u1";
  record["sessionId"] = "sid";
  record["device_id"] = "dev";
  return record;
}

PageAccountCache MobileGameCache(const kit::TempWorld& world) {
  return PageAccountCache(world.Path("cache") + "/", kMobileGameCacheKey, PageAccountListStyle::kThreeBlanks);
}

bool IsRegularOwnerOnly(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0777) == 0600;
}

TEST(MobileGameCachePlanted, ThePlantReadsAsNothingAndIsReplacedOnWriting) {
  struct Case {
    const char* name;
    const char* planted;  // in the cache folder
    void (*act)(const PageAccountCache& cache);
  } cases[] = {
      {"the session record", "u1/USER_INFO",
       [](const PageAccountCache& cache) {
         cache.ReadRecord("u1");  // a link to a regular file is read, within the limit
         EXPECT_TRUE(cache.WriteRecord("u1", Record()));
       }},
      {"the account list", "USER_INFO_ACCOUNTDATA",
       [](const PageAccountCache& cache) {
         EXPECT_EQ(cache.LastAccount(), "");
         cache.RememberAccount("u1", "name", 5);
       }},
  };
  for (const Case& c : cases) {
    for (const kit::Plant plant : kit::kAllPlants) {
      const std::string name = std::string(c.name) + ", " + kit::PlantName(plant);
      kit::TempWorld world;
      const PageAccountCache cache = MobileGameCache(world);
      const kit::PlantedFile planted(plant, world.Path(std::string("cache/") + c.planted), world.Path("outside"));
      EXPECT_TRUE(planted.Returns([&] { c.act(cache); })) << name;
      EXPECT_TRUE(planted.OutsideUnchanged()) << name;
      EXPECT_TRUE(IsRegularOwnerOnly(planted.path())) << name;
    }
  }
}

TEST(MobileGameCachePlanted, AnAccountFolderThatIsALinkGetsNoSession) {
  kit::TempWorld world;
  const PageAccountCache cache = MobileGameCache(world);
  const kit::PlantedFile planted(kit::Plant::kLinkToFolder, world.Path("cache/u1"), world.Path("outside"));
  EXPECT_FALSE(cache.WriteRecord("u1", Record()));
  EXPECT_TRUE(planted.OutsideUnchanged());
}

}  // namespace
}  // namespace GAMELAUNCHER
