// The mobile game's cache where something was planted in place of its files or an account's
// folder: nothing outside the cache changes, nothing waits, and a planted file reads as none.
#include <gtest/gtest.h>
#include <json/value.h>
#include <sys/stat.h>

#include <string>

#include "channels/home/mobile_game/mobile_game_user_cache.h"
#include "kit/planted_file.h"
#include "kit/temp_world.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

Json::Value Record() {
  Json::Value record(Json::objectValue);
  record["uuid"] = "u1";
  record["sessionId"] = "sid";
  record["device_id"] = "dev";
  return record;
}

bool IsRegularOwnerOnly(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0777) == 0600;
}

TEST(MobileGameCachePlanted, ThePlantReadsAsNothingAndIsReplacedOnWriting) {
  struct Case {
    const char* name;
    const char* planted;  // in the cache folder
    void (*act)(const MobileGameUserCache& cache);
  } cases[] = {
      {"the session record", "u1/USER_INFO",
       [](const MobileGameUserCache& cache) {
         std::string text;
         cache.ReadUser("u1", text);  // a link to a regular file is read, within the limit
         EXPECT_TRUE(cache.WriteUser("u1", Record()));
       }},
      {"the account list", "USER_INFO_ACCOUNTDATA",
       [](const MobileGameUserCache& cache) {
         EXPECT_EQ(cache.LastUuid(), "");
         cache.UpdateAccount("u1", "name", 5);
       }},
  };
  for (const Case& c : cases) {
    for (const kit::Plant plant : kit::kAllPlants) {
      const std::string name = std::string(c.name) + ", " + kit::PlantName(plant);
      kit::TempWorld world;
      const MobileGameUserCache cache(Utf8ToWide(world.Path("cache") + "/"));
      const kit::PlantedFile planted(plant, world.Path(std::string("cache/") + c.planted), world.Path("outside"));
      EXPECT_TRUE(planted.Returns([&] { c.act(cache); })) << name;
      EXPECT_TRUE(planted.OutsideUnchanged()) << name;
      EXPECT_TRUE(IsRegularOwnerOnly(planted.path())) << name;
    }
  }
}

TEST(MobileGameCachePlanted, AnAccountFolderThatIsALinkGetsNoSession) {
  kit::TempWorld world;
  const MobileGameUserCache cache(Utf8ToWide(world.Path("cache") + "/"));
  const kit::PlantedFile planted(kit::Plant::kLinkToFolder, world.Path("cache/u1"), world.Path("outside"));
  EXPECT_FALSE(cache.WriteUser("u1", Record()));
  EXPECT_TRUE(planted.OutsideUnchanged());
}

}  // namespace
}  // namespace GAMELAUNCHER
