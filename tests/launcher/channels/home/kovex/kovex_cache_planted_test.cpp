// The credentials record where something was planted in its place: the record is written as a new
// file of the owner's, nothing outside the cache changes, nothing waits, the plant reads as none.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "channels/home/kovex/kovex_user_cache.h"
#include "kit/planted_file.h"
#include "kit/temp_world.h"

namespace GAMELAUNCHER {
namespace {

TEST(KovexCachePlanted, ThePlantReadsAsNoRecordAndIsReplacedByTheNext) {
  for (const kit::Plant plant : kit::kAllPlants) {
    SCOPED_TRACE(kit::PlantName(plant));
    kit::TempWorld world;
    const KovexUserCache cache(world.Path("cache/"), "DEVICE-1");
    const kit::PlantedFile planted(plant, cache.RecordPath(), world.Path("outside"));
    bool written = false;
    std::string before = "unread";
    EXPECT_TRUE(planted.Returns([&] {
      before = cache.Read();
      written = cache.Write("player", "secret-pw", 1700000000);
    }));
    EXPECT_EQ(before, "");
    EXPECT_TRUE(written);
    EXPECT_TRUE(planted.OutsideUnchanged());
    struct stat status {};
    ASSERT_EQ(::lstat(cache.RecordPath().c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_NE(cache.Read().find("secret-pw"), std::string::npos);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
