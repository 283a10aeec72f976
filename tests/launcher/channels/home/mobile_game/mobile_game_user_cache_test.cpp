// The accounts kept on this machine, in a temp folder: the session record enciphered per account,
// the account list, the old single-account layout, and uuids that must never name a folder.
#include "channels/shared/page_login/page_account_cache.h"

#include <gtest/gtest.h>

#include <json/value.h>

#include <filesystem>
#include <string>

#include "channels/home/mobile_game/mobile_game_login.h"
#include "channels/home/mobile_game/mobile_game_settings.h"
#include "core/base/json/json_text.h"
#include "kit/temp_world.h"
#include "support/crypto/aes_cipher.h"

namespace {

using GAMELAUNCHER::PageAccountCache;

// Builds the record a login would cache, with every value as text, including sequence. The uuid is
// folded into sessionId and sessionKey so tests can tell records apart and search the stored bytes
// for them.
Json::Value SessionRecord(const std::string& uuid, const std::string& device) {
  Json::Value record(Json::objectValue);
  record["sessionId"] = "sid-" + uuid;
  record["sessionKey"] = "skey-" + uuid;
  record["uuid"] = uuid;
  record["token"] = "tok";
  record["sequence"] = "4";
  record["qrmobile_opid"] = "op";
  record["qrmobile_opgameid"] = "";
  record["device_id"] = device;
  return record;
}

// Each test gets a fresh temp world. world is declared before cache because members start in
// declaration order, and cache's initializer already calls world.Path.
class MobileGameUserCacheTest : public testing::Test {
 protected:
  // Ends with a slash, like the folder string handed to the cache, so joins such as Folder() +
  // "u1/USER_INFO" form whole paths.
  std::string Folder() const { return world.Path("cache") + "/"; }
  // Reads the list back through the cache's own AccountList text, so the checks see what callers
  // of the cache see.
  Json::Value List() const {
    Json::Value list;
    GAMELAUNCHER::ParseJsonText(cache.AccountList(), list);
    return list;
  }

  kit::TempWorld world;
  PageAccountCache cache{world.Path("cache") + "/", GAMELAUNCHER::kMobileGameCacheKey,
                         GAMELAUNCHER::PageAccountListStyle::kThreeBlanks};
};

// Separators, "..", an empty name and a blank are all refused. A record written under "../x" or
// "a/b" would land where the two checks after the loop look, so those paths must stay absent.
TEST_F(MobileGameUserCacheTest, UuidsThatCouldLeaveTheFolderNameNone) {
  const struct {
    const char* uuid;
    bool safe;
  } cases[] = {{"u1", true},        {"A-b_9", true}, {"../x", false}, {"..", false},
               {"a\\b", false},     {"a/b", false},  {"", false},     {"x y", false}};
  for (const auto& c : cases) EXPECT_EQ(cache.WriteRecord(c.uuid, SessionRecord("x", "d")), c.safe) << c.uuid;
  EXPECT_FALSE(std::filesystem::exists(world.Path("x")));
  EXPECT_FALSE(std::filesystem::exists(world.Path("cache/x")));
}

// The stored size is the compact text without its trailing newline, rounded up to whole 16-byte
// blocks; for example, 150 characters become 149 and then 160 bytes. The plain sessionId must not
// appear in those bytes.
TEST_F(MobileGameUserCacheTest, TheRecordIsEncipheredAndSizedToItsText) {
  const Json::Value record = SessionRecord("u1", "dev");
  ASSERT_TRUE(cache.WriteRecord("u1", record));
  const std::string bytes = kit::ReadFile(Folder() + "u1/USER_INFO");
  const std::string text = GAMELAUNCHER::WriteCompactJson(record);
  EXPECT_EQ(bytes.size(), (text.size() - 1 + 15) / 16 * 16);  // the one-line text, zero-filled to blocks
  EXPECT_EQ(bytes.find("sid-u1"), std::string::npos);
  const std::string read = cache.ReadRecord("u1");
  ASSERT_FALSE(read.empty());
  Json::Value parsed;
  ASSERT_TRUE(GAMELAUNCHER::ParseJsonObject(read, parsed));
  EXPECT_EQ(parsed, record);
}

// A record written under device "dev" is refused for "other", and that refusal leaves the
// out-record with no session. On the right device it reads back whole, but qrmobile_opgameid is
// empty, so the QR op-id check fails.
TEST_F(MobileGameUserCacheTest, TheSessionIsReadOnlyOnTheDeviceThatWroteIt) {
  ASSERT_TRUE(cache.WriteRecord("u1", SessionRecord("u1", "dev")));
  Json::Value record;
  EXPECT_FALSE(cache.ReadDeviceRecord("u1", "other", record));
  EXPECT_TRUE(GAMELAUNCHER::CachedSessionOf(record).sessionId.empty());
  ASSERT_TRUE(cache.ReadDeviceRecord("u1", "dev", record));
  EXPECT_FALSE(GAMELAUNCHER::HoldsMobileGameQrOpIds(record)) << "the QR game needs both op ids";
  const GAMELAUNCHER::PageCachedSession session = GAMELAUNCHER::CachedSessionOf(record);
  EXPECT_EQ(session.sessionId, "sid-u1");
  EXPECT_EQ(session.sessionKey, "skey-u1");
  EXPECT_EQ(session.sequence, "4");
}

// Trace: a is remembered at 5, b at 9, c at 9, then a again at 3 with an empty name. The list
// keeps three entries in first-seen order, and a keeps "first" while taking logints 3. b and c tie
// at 9, and b, which is earlier in the list, is the last login; once b is forgotten, c is.
TEST_F(MobileGameUserCacheTest, TheListKeepsOneEntryPerAccountAndNamesTheLastLogin) {
  cache.RememberAccount("a", "first", 5);
  cache.RememberAccount("b", "", 9);
  cache.RememberAccount("c", "third", 9);
  cache.RememberAccount("a", "", 3);
  const Json::Value list = List();
  ASSERT_TRUE(list.isArray());
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["username"].asString(), "first") << "an empty name keeps the old one";
  EXPECT_EQ(list[0]["logints"].asInt(), 3);
  EXPECT_EQ(cache.LastAccount(), "b");
  cache.ForgetAccount("b");
  EXPECT_EQ(List().size(), 2u);
  EXPECT_EQ(cache.LastAccount(), "c");
}

// An entry is skipped when its logints does not fit or its uuid is not text, and so is an entry
// that is not an object. When nothing is left, LastAccount gives an empty string.
TEST_F(MobileGameUserCacheTest, EntriesWhoseLoginTimeOrIdIsOutOfRangeAreNoLastLogin) {
  struct Case {
    const char* name;
    const char* list;
    const char* last;
  } cases[] = {
      {"the largest unsigned time", R"([{"uuid":"a","logints":18446744073709551615},{"uuid":"b","logints":2}])", "b"},
      {"a real beyond 64 bits", R"([{"uuid":"a","logints":1e19}])", ""},
      {"an id that is no text", R"([{"uuid":["a"],"logints":3},"b",{"uuid":"c","logints":1}])", "c"},
      {"an older object whose id is no text", R"({"uuid":{"a":1}})", ""},
  };
  for (const Case& c : cases) {
    // Each row overwrites the list file itself, so no row depends on the one before it.
    world.WriteFile("cache/USER_INFO_ACCOUNTDATA", c.list);
    EXPECT_EQ(cache.LastAccount(), c.last) << c.name;
  }
}

// The older layout kept one object instead of an array. Remembering a different account turns the
// old object into the first element and appends the new one after it.
TEST_F(MobileGameUserCacheTest, ASingleEntryObjectOfAnotherAccountBecomesAnArray) {
  world.WriteFile("cache/USER_INFO_ACCOUNTDATA", R"({"uuid":"old","username":"o","logints":1})");
  cache.RememberAccount("new", "n", 2);
  const Json::Value list = List();
  ASSERT_TRUE(list.isArray());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["uuid"].asString(), "old");
  EXPECT_EQ(list[1]["uuid"].asString(), "new");
}

// Forty entries push the text past 512 bytes. Remembering account-0 again at time 1000 must find
// its existing entry, so the list stays at 40 entries rather than 41 and account-0 becomes the
// last login.
TEST_F(MobileGameUserCacheTest, AListLongerThanAFewHundredBytesIsReadWhole) {
  for (int i = 0; i < 40; ++i) cache.RememberAccount("account-" + std::to_string(i), "name", 100 + i);
  ASSERT_GT(cache.AccountList().size(), 512u);
  cache.RememberAccount("account-0", "", 1000);
  const Json::Value list = List();
  ASSERT_TRUE(list.isArray());
  EXPECT_EQ(list.size(), 40u);
  EXPECT_EQ(cache.LastAccount(), "account-0");
}

// Clear removes three things: the account's folder, its list entry, and the USER_INFO file left at
// the top of the cache folder by the single-account layout.
TEST_F(MobileGameUserCacheTest, ClearRemovesTheAccountsFolderEntryAndTheOldFile) {
  ASSERT_TRUE(cache.WriteRecord("u1", SessionRecord("u1", "dev")));
  cache.RememberAccount("u1", "n", 1);
  world.WriteFile("cache/USER_INFO", "old");
  cache.Clear("u1");
  EXPECT_FALSE(std::filesystem::exists(Folder() + "u1"));
  EXPECT_FALSE(std::filesystem::exists(Folder() + "USER_INFO"));
  EXPECT_EQ(List().size(), 0u);
}

// In the older layout an enciphered USER_INFO sat directly in the cache folder beside the role and
// server files. Reading with an empty uuid moves the record into the folder named by its uuid,
// deletes those files, and lists u7 with an empty username.
TEST_F(MobileGameUserCacheTest, TheOldSingleAccountLayoutMovesIntoItsFolder) {
  const std::string text = GAMELAUNCHER::WriteCompactJson(SessionRecord("u7", "dev"));
  // The buffer has one spare block of room and is then cut to the length AesEncrypt returns.
  std::string cipher(text.size() + 16, '\0');
  const int length = GAMELAUNCHER::AesEncrypt(GAMELAUNCHER::kMobileGameCacheKey, text.data(),
                                             static_cast<int>(text.size()), cipher.data(), false);
  cipher.resize(static_cast<size_t>(length));
  world.WriteFile("cache/USER_INFO", cipher);
  for (const char* name : {"BATCH_ROLES", "SERVERLIST", "REC_SERVERLIST", "ROLELIST", "LAST_ROLE"}) {
    world.WriteFile(std::string("cache/") + name, "x");
  }
  const std::string read = cache.ReadRecord("");
  ASSERT_FALSE(read.empty());
  EXPECT_NE(read.find("sid-u7"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(Folder() + "u7/USER_INFO"));
  EXPECT_FALSE(std::filesystem::exists(Folder() + "USER_INFO"));
  for (const char* name : {"BATCH_ROLES", "SERVERLIST", "REC_SERVERLIST", "ROLELIST", "LAST_ROLE"}) {
    EXPECT_FALSE(std::filesystem::exists(Folder() + name)) << name;
  }
  const Json::Value list = List();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["uuid"].asString(), "u7");
  EXPECT_EQ(list[0]["username"].asString(), "");
}

}  // namespace
