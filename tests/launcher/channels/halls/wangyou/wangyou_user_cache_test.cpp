// The quick-login cache in a temporary "cache/" folder: the account list, the session records,
// the older single-account layout, the auto-login switch, and what an id from the server may name.
#include "channels/shared/page_login/page_account_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "channels/halls/wangyou/wangyou_login_reply.h"
#include "channels/halls/wangyou/wangyou_settings.h"
#include "channels/shared/page_login/page_file_id.h"
#include "channels/shared/page_login/page_login_switches.h"
#include "core/base/json/json_text.h"
#include "kit/temp_world.h"
#include "support/crypto/aes_cipher.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Each test gets a fresh TempWorld; the cache is rooted at its "cache/" folder with
// kWangYouCacheKey, the same key PlaceRecord encrypts with, so placed records are readable by it.
class WangYouCacheTest : public testing::Test {
 protected:
  std::string CachePath(const std::string& relative) const { return world.Path("cache/" + relative); }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(CachePath(relative)); }
  std::string ListText() const { return kit::ReadFile(CachePath("USER_INFO_ACCOUNTDATA")); }
  Json::Value List() const {
    Json::Value list;
    ParseJsonText(ListText(), list);
    return list;
  }
  // Returns only the nine permission bits, so 0600 means read and write for the owner alone; a
  // file stat cannot reach gives 0.
  unsigned Mode(const std::string& relative) const {
    struct stat status {};
    if (::stat(CachePath(relative).c_str(), &status) != 0) return 0;
    return status.st_mode & 0777;
  }
  // A record file as the cache writes it, for the text given.
  void PlaceRecord(const std::string& relative, const std::string& text) const {
    // The buffer holds the text plus one extra 16-byte block for padding, then shrinks to the
    // length AesEncrypt reports.
    std::string cipher(text.size() + 16, '\0');
    const int length = AesEncrypt(kWangYouCacheKey, text.data(), static_cast<int>(text.size()), cipher.data(), false);
    cipher.resize(static_cast<std::size_t>(length));
    world.WriteFile("cache/" + relative, cipher);
  }

  // The session a quick login reads: that of a record made on this device.
  WangYouSession ReadSession(const std::string& uuid) const {
    Json::Value record;
    // A record that cannot be read for DEVICE-1 gives an empty session; the token is never taken
    // from the record and stays empty.
    if (!cache.ReadDeviceRecord(uuid, "DEVICE-1", record)) return WangYouSession();
    const PageCachedSession cached = CachedSessionOf(record);
    return WangYouSession{cached.sessionId, cached.sessionKey, uuid, "", cached.sequence};
  }
  // The record is made for DEVICE-1, the device ReadSession reads with.
  bool WriteUserInfo(const WangYouSession& session) const {
    return cache.WriteRecord(session.uuid, WangYouSessionRecord(session, "DEVICE-1"));
  }

  kit::TempWorld world;
  // The settings file is not created until a test writes it.
  const std::wstring settingsFile = Utf8ToWide(world.Path("hardConfig.ini"));
  PageAccountCache cache{world.Path("cache/"), kWangYouCacheKey};
};

TEST_F(WangYouCacheTest, TheLatestAccountOfTheListIsTheOneWithTheGreatestLoginTime) {
  struct Case {
    const char* name;
    std::string list;
    std::string latest;
  } cases[] = {
      {"greatest time", R"([{"uuid":"a","logints":5},{"uuid":"b","logints":9}])", "b"},
      {"equal times: the first", R"([{"uuid":"a","logints":9},{"uuid":"b","logints":9}])", "a"},
      {"a time of 0 never wins", R"([{"uuid":"a","logints":0}])", ""},
      {"a time that is no integer", R"([{"uuid":"a","logints":"9"}])", ""},
      {"times out of range pass over their entries",
       R"([{"uuid":"a","logints":18446744073709551615},{"uuid":"b","logints":1e19},{"uuid":"c","logints":3}])", "c"},
      {"entries and ids of other types", R"([[1],"a",{"uuid":["a"],"logints":3},{"uuid":"d","logints":2}])", "d"},
      {"an older object whose id is no text", R"({"uuid":7})", ""},
      {"the older single object", R"({"uuid":"a","logints":0})", "a"},
      {"no JSON", "not json", ""},
      {"empty", "", ""},
  };
  // Each case overwrites the list file, so no case sees another's entries.
  for (const Case& c : cases) {
    world.WriteFile("cache/USER_INFO_ACCOUNTDATA", c.list);
    EXPECT_EQ(cache.LastAccount(), c.latest) << c.name;
  }
}

// An existing entry is updated in place: the empty name leaves "x" and the time becomes 7; the
// older single object is turned into an array with the new entry after it, and the file is left at
// mode 0600.
TEST_F(WangYouCacheTest, RememberingAnAccountUpdatesOrAddsItsEntry) {
  world.WriteFile("cache/USER_INFO_ACCOUNTDATA", R"([{"uuid":"a","username":"x","logints":3}])");
  cache.RememberAccount("a", "", 7);
  Json::Value list = List();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["username"].asString(), "x");
  EXPECT_EQ(list[0]["logints"].asInt(), 7);

  world.WriteFile("cache/USER_INFO_ACCOUNTDATA", R"({"uuid":"a","username":"x","logints":3})");
  cache.RememberAccount("c", "cname", 8);
  list = List();
  ASSERT_TRUE(list.isArray());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["uuid"].asString(), "a");
  EXPECT_EQ(list[1]["uuid"].asString(), "c");
  EXPECT_EQ(list[1]["username"].asString(), "cname");
  EXPECT_EQ(Mode("USER_INFO_ACCOUNTDATA"), 0600u);
}

TEST_F(WangYouCacheTest, AListLongerThanAFewEntriesIsReadWholeAndKept) {
  // Thirty entries make the list text longer than 512 bytes, so adding the 31st proves the whole
  // file is read, not just its start.
  for (int i = 1; i <= 30; ++i) cache.RememberAccount("account_" + std::to_string(i), "name", i);
  ASSERT_GT(ListText().size(), 512u);
  cache.RememberAccount("account_31", "name", 31);
  EXPECT_EQ(List().size(), 31u);
  EXPECT_EQ(cache.LastAccount(), "account_31");
  cache.ForgetAccount("account_5");
  EXPECT_EQ(List().size(), 30u);
}

// The older single object and an unparsable file are deleted outright, while an array keeps
// existing as an empty array.
TEST_F(WangYouCacheTest, ForgettingAnAccountRemovesItsEntryOrTheOlderFile) {
  world.WriteFile("cache/USER_INFO_ACCOUNTDATA", R"({"uuid":"a","logints":3})");
  cache.ForgetAccount("a");
  EXPECT_FALSE(Exists("USER_INFO_ACCOUNTDATA"));

  world.WriteFile("cache/USER_INFO_ACCOUNTDATA", R"([{"uuid":"a","logints":3}])");
  cache.ForgetAccount("a");
  EXPECT_TRUE(List().isArray());
  EXPECT_EQ(List().size(), 0u);

  world.WriteFile("cache/USER_INFO_ACCOUNTDATA", "not json");
  cache.ForgetAccount("a");
  EXPECT_FALSE(Exists("USER_INFO_ACCOUNTDATA"));
}

TEST_F(WangYouCacheTest, ASessionRecordIsSizedToItsTextAndReadableByTheOwnerOnly) {
  WangYouSession session{"SID-1", "SKEY-1", "u1", "TOKEN-1", "4"};
  ASSERT_TRUE(WriteUserInfo(session));
  EXPECT_EQ(Mode("u1/USER_INFO"), 0600u);
  const WangYouSession read = ReadSession("u1");
  EXPECT_EQ(read.sessionId, "SID-1");
  EXPECT_EQ(read.sessionKey, "SKEY-1");
  EXPECT_EQ(read.sequence, "4");

  // The record's text: 70 bytes of members and a token that sets its length.
  const std::string fixed =
      R"({"device_id":"DEVICE-1","sequence":"1","sessionId":"","sessionKey":"","token":"","uuid":"u2"})";
  // The fixed text is 93 bytes and the token fills the rest, so the whole record text is exactly
  // length bytes; the file then rounds up to 16: 96 stays 96, 97 becomes (97+15)/16*16 = 112, and
  // 2000 stays 2000.
  for (std::size_t length : {96u, 97u, 2000u}) {
    session = {"", "", "u2", std::string(length - fixed.size(), 't'), "1"};
    ASSERT_TRUE(WriteUserInfo(session)) << length;
    EXPECT_EQ(std::filesystem::file_size(CachePath("u2/USER_INFO")), (length + 15) / 16 * 16) << length;
    Json::Value record;
    ASSERT_TRUE(ParseJsonObject(cache.ReadRecord("u2"), record)) << length;
    EXPECT_EQ(record["token"].asString(), session.token) << length;
  }
}

// A record naming another device gives no session, while one without device_id is still read.
TEST_F(WangYouCacheTest, ARecordOfAnotherDeviceGivesNoSession) {
  PlaceRecord("u1/USER_INFO", R"({"device_id":"OTHER","sequence":"3","sessionId":"S","sessionKey":"K"})");
  EXPECT_EQ(ReadSession("u1").sessionId, "");
  PlaceRecord("u1/USER_INFO", R"({"sequence":"3","sessionId":"S","sessionKey":"K"})");
  EXPECT_EQ(ReadSession("u1").sessionKey, "K");
}

// Reading with an empty uuid moves the older cache/USER_INFO into the folder named by its uuid,
// adds that uuid to the list with an empty name, and deletes the five older role and server files.
TEST_F(WangYouCacheTest, TheOlderSingleRecordMovesIntoItsAccountsFolder) {
  PlaceRecord("USER_INFO", R"({"uuid":"u7","sessionId":"S","sessionKey":"K","sequence":"2"})");
  for (const char* name : {"BATCH_ROLES", "SERVERLIST", "REC_SERVERLIST", "ROLELIST", "LAST_ROLE"}) {
    world.WriteFile(std::string("cache/") + name, "x");
  }
  Json::Value record;
  ASSERT_TRUE(ParseJsonObject(cache.ReadRecord(""), record));
  EXPECT_EQ(record["uuid"].asString(), "u7");
  EXPECT_FALSE(Exists("USER_INFO"));
  EXPECT_TRUE(Exists("u7/USER_INFO"));
  EXPECT_EQ(cache.LastAccount(), "u7");
  EXPECT_EQ(List()[0]["username"].asString(), "");
  for (const char* name : {"BATCH_ROLES", "SERVERLIST", "REC_SERVERLIST", "ROLELIST", "LAST_ROLE"}) {
    EXPECT_FALSE(Exists(name)) << name;
  }
}

// Each id is empty, a dot name, holds a separator, is 65 characters long or holds a NUL byte; none
// may write, read or delete anything, so keep's record, the file outside the cache and the
// one-entry list all survive, while 64 characters and letters, digits, '-' and '_' pass
// IsPageFileId.
TEST_F(WangYouCacheTest, IdsThatAreNoPlainNamesNameNoFileAndDeleteNothing) {
  world.WriteFile("cache/keep/USER_INFO", "k");
  world.WriteFile("outside.txt", "o");
  world.WriteFile("cache/USER_INFO_ACCOUNTDATA", R"([{"uuid":"keep","logints":3}])");
  const std::string ids[] = {"", ".", "..", "../cache", "a/b", "keep/..", std::string(65, 'a'), std::string("a\0b", 3)};
  for (const std::string& id : ids) {
    cache.Clear(id);
    cache.RememberAccount(id, "n", 9);
    EXPECT_FALSE(WriteUserInfo({"S", "K", id, "T", "1"})) << id;
    // An empty id is read as "none" instead, because reading "" takes the older-record path.
    EXPECT_EQ(cache.ReadRecord(id == "" ? "none" : id), "") << id;
  }
  EXPECT_TRUE(Exists("keep/USER_INFO"));
  EXPECT_TRUE(std::filesystem::exists(world.Path("outside.txt")));
  EXPECT_EQ(cache.LastAccount(), "keep");
  EXPECT_EQ(List().size(), 1u);
  EXPECT_TRUE(IsPageFileId(std::string(64, 'a')));
  EXPECT_TRUE(IsPageFileId("A-z_09"));
}

// Clear takes the account's folder, its list entry and the older cache/USER_INFO, so the latest
// account falls back to u2.
TEST_F(WangYouCacheTest, DeletingAnAccountsCacheTakesItsFolderEntryAndTheOlderRecord) {
  WriteUserInfo({"S", "K", "u1", "T", "1"});
  cache.RememberAccount("u1", "n", 5);
  cache.RememberAccount("u2", "n", 4);
  world.WriteFile("cache/USER_INFO", "older");
  cache.Clear("u1");
  EXPECT_FALSE(Exists("u1"));
  EXPECT_FALSE(Exists("USER_INFO"));
  EXPECT_EQ(cache.LastAccount(), "u2");
}

// A missing file reads as on, and turning it off does not create the file; only a lowercase "no"
// under [LoginInfo] is off, and once the file exists SetAutoLogin switches it both ways.
TEST_F(WangYouCacheTest, AutoLoginIsOffOnlyForExactlyNo) {
  EXPECT_TRUE(IsAutoLoginOn(settingsFile));
  SetAutoLogin(settingsFile, false);
  EXPECT_FALSE(std::filesystem::exists(world.Path("hardConfig.ini")));
  EXPECT_TRUE(IsAutoLoginOn(settingsFile));
  struct Case {
    const char* content;
    bool on;
  } cases[] = {
      {"[LoginInfo]\r\nautoLogin=no\r\n", false},
      {"[LoginInfo]\r\nautoLogin=No\r\n", true},
      {"[LoginInfo]\r\nautoLogin=\r\n", true},
      {"[Other]\r\nx=1\r\n", true},
  };
  for (const Case& c : cases) {
    world.WriteFile("hardConfig.ini", c.content);
    EXPECT_EQ(IsAutoLoginOn(settingsFile), c.on) << c.content;
  }
  SetAutoLogin(settingsFile, false);
  EXPECT_FALSE(IsAutoLoginOn(settingsFile));
  SetAutoLogin(settingsFile, true);
  EXPECT_TRUE(IsAutoLoginOn(settingsFile));
}

}  // namespace
}  // namespace GAMELAUNCHER
