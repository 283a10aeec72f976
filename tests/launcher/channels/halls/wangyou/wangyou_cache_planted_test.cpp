// The quick-login cache where something was planted in place of its files or an account's folder:
// nothing outside the cache changes, nothing waits, and a planted file reads as none.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "channels/halls/wangyou/wangyou_login_reply.h"
#include "channels/halls/wangyou/wangyou_settings.h"
#include "channels/shared/page_login/page_account_cache.h"
#include "kit/planted_file.h"
#include "kit/temp_world.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

// Names both the account's record folder and its entry in the account list.
constexpr char kAccount[] = "acct_1";

// The uuid equals kAccount, so the record lands in that account's folder.
WangYouSession Session() {
  WangYouSession session;
  session.uuid = kAccount;
  session.sessionId = "sid";
  session.sessionKey = "skey";
  session.token = "tok";
  session.sequence = "1";
  return session;
}

// lstat does not follow a link, so a link to a regular file fails here. Only a regular file whose
// permission bits are exactly 0600 passes.
bool IsRegularOwnerOnly(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0777) == 0600;
}

// Writes the record under kAccount for device "DEVICE-1" and returns whether WriteRecord
// succeeded.
bool WriteSession(const PageAccountCache& cache) {
  return cache.WriteRecord(kAccount, WangYouSessionRecord(Session(), "DEVICE-1"));
}

// world is declared before cache, so it is built first; the cache's folder comes from world.Path.
// Each World is a fresh temporary folder.
struct World {
  kit::TempWorld world;
  PageAccountCache cache{world.Path("cache/"), kWangYouCacheKey};
  std::string Cache(const std::string& relative) const { return world.Path("cache/" + relative); }
};

// Each action is tried against every kind of plant in kAllPlants, each time in a fresh world, with
// the plant pointing at "outside". Returns shows the action comes back without waiting. A
// non-empty written name must then be a regular owner-only file, so the plant was replaced rather
// than written through.
TEST(WangYouCachePlanted, ThePlantIsReplacedOnWritingAndReadsAsNothing) {
  struct Case {
    const char* name;
    std::string planted;  // in the cache folder
    void (*act)(const PageAccountCache& cache);
    std::string written;  // the file that is then the cache's own
  } cases[] = {
      {"remembering an account", "USER_INFO_ACCOUNTDATA",
       [](const PageAccountCache& cache) {
         // While the plant sits in place of the list, no last account is read.
         EXPECT_EQ(cache.LastAccount(), "");
         cache.RememberAccount(kAccount, "name", 5);
       },
       "USER_INFO_ACCOUNTDATA"},
      {"forgetting an account", "USER_INFO_ACCOUNTDATA",
       [](const PageAccountCache& cache) { cache.ForgetAccount(kAccount); }, ""},
      {"writing a session", std::string(kAccount) + "/USER_INFO",
       [](const PageAccountCache& cache) {
         // Reading through the planted record gives an empty session.
         Json::Value record;
         cache.ReadDeviceRecord(kAccount, "DEVICE-1", record);
         EXPECT_EQ(CachedSessionOf(record).sessionId, "");
         EXPECT_TRUE(WriteSession(cache));
       },
       std::string(kAccount) + "/USER_INFO"},
      {"the older record", "USER_INFO", [](const PageAccountCache& cache) { EXPECT_EQ(cache.ReadRecord(""), ""); },
       ""},
  };
  for (const Case& c : cases) {
    for (const kit::Plant plant : kit::kAllPlants) {
      const std::string name = std::string(c.name) + ", " + kit::PlantName(plant);
      World w;
      const kit::PlantedFile planted(plant, w.Cache(c.planted), w.world.Path("outside"));
      EXPECT_TRUE(planted.Returns([&] { c.act(w.cache); })) << name;
      EXPECT_TRUE(planted.OutsideUnchanged()) << name;
      // Forgetting an account and reading the older record create no file, so there is nothing to
      // check.
      if (!c.written.empty()) {
        EXPECT_TRUE(IsRegularOwnerOnly(w.Cache(c.written))) << name;
      }
    }
  }
}

// With a link in place of the account folder, the session is refused and nothing is written
// through the link.
TEST(WangYouCachePlanted, AnAccountFolderThatIsALinkGetsNoSession) {
  World w;
  const kit::PlantedFile planted(kit::Plant::kLinkToFolder, w.Cache(kAccount), w.world.Path("outside"));
  EXPECT_FALSE(WriteSession(w.cache));
  EXPECT_TRUE(planted.OutsideUnchanged());

  // The older single record is not moved into it either.
  World older;
  // This builds the older layout: the record moves from the account folder to the cache root as
  // the single USER_INFO, and the emptied folder is removed so a link can take its place.
  ASSERT_TRUE(WriteSession(older.cache));
  fs::rename(older.Cache(std::string(kAccount) + "/USER_INFO"), older.Cache("USER_INFO"));
  fs::remove(older.Cache(kAccount));
  const kit::PlantedFile link(kit::Plant::kLinkToFolder, older.Cache(kAccount), older.world.Path("outside"));
  // The older record is still read, yet the linked folder's target stays unchanged.
  EXPECT_NE(older.cache.ReadRecord(""), "");
  EXPECT_TRUE(link.OutsideUnchanged());
}

// The limit is 1 MiB. The padding is the limit minus the list's size, so the first file is exactly
// 1048576 bytes and is read, and the second, one byte over, reads as no account.
TEST(WangYouCachePlanted, AFilePastTheLimitIsCorrupt) {
  World w;
  const std::string list = R"([{"uuid":"acct_1","logints":5}])";
  w.world.WriteFile("cache/USER_INFO_ACCOUNTDATA", list + std::string(1024 * 1024 - list.size(), ' '));
  EXPECT_EQ(w.cache.LastAccount(), "acct_1") << "a list of exactly the limit is read";
  w.world.WriteFile("cache/USER_INFO_ACCOUNTDATA", list + std::string(1024 * 1024 + 1 - list.size(), ' '));
  EXPECT_EQ(w.cache.LastAccount(), "");
}

}  // namespace
}  // namespace GAMELAUNCHER
