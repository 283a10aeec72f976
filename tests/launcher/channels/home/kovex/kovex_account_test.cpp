// The KOVEX account forms and what the service's replies mean, and the user cache in a temporary
// folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "channels/home/kovex/kovex_account_calls.h"
#include "channels/home/kovex/kovex_login_reply.h"
#include "channels/home/kovex/kovex_user_cache.h"
#include "kit/temp_world.h"
#include "support/crypto/md5.h"

namespace GAMELAUNCHER {
namespace {

// Md5StringHex writes 32 hex characters; the 33rd byte, zeroed up front, ends the string.
std::string KovexMd5(const std::string& text) {
  char hex[33] = {};
  Md5StringHex(text.c_str(), hex);
  return hex;
}

// Form values are URL-encoded: a space becomes "+", "&" becomes %26, "=" becomes %3D and "+"
// becomes %2B. The signatures are computed over the raw values.
TEST(KovexAccountForms, ValuesAreFormEncodedWhileTheSignatureTakesThemRaw) {
  GameConfig config;
  config.brandSdkAppId = "G1";
  config.brandSdkAppKey = "KEY";
  KovexAccountParams params;
  params.username = "Play Er";
  params.password = "p&w=1";
  params.phone = "+86 1";
  params.phoneAreaCode = "86";
  params.vfCode = "42";
  // The login signature is the MD5 of the app key, the timestamp, the lower-cased name, the raw
  // password and the game code joined: "KEY" + "1700000000" + "play er" + "p&w=1" + "G1".
  const std::string loginSign = KovexMd5("KEY1700000000play erp&w=1G1");
  EXPECT_EQ(KovexLoginForm(config, "zh-CN", params, 1700000000),
            "name=Play+Er&pwd=p%26w%3D1&gameCode=G1&timestamp=1700000000&gameLanguage=zh-CN&operatingSystem=Web"
            "&packageName=web&signature=" + loginSign);
  // The register form carries the phone fields but reuses the login signature, so the phone, area
  // code and verification code are not signed. An empty language still appears as an empty field.
  EXPECT_EQ(KovexRegisterForm(config, "", params, 1700000000),
            "name=Play+Er&pwd=p%26w%3D1&gameCode=G1&timestamp=1700000000&phone=%2B86+1&phoneAreaCode=86&vfCode=42"
            "&gameLanguage=&operatingSystem=Web&packageName=web&signature=" + loginSign);
  // The verification-code signature is the key, the timestamp, the game code and the raw phone
  // "+86 1", with no name or password.
  EXPECT_EQ(KovexVfCodeForm(config, "", params, 1700000000),
            "gameCode=G1&timestamp=1700000000&gameLanguage=&phone=%2B86+1&phoneAreaCode=86&interfaces=1"
            "&operatingSystem=Web&packageName=web&signature=" + KovexMd5("KEY1700000000G1+86 1"));
  // Text that is not JSON gives default params, with an empty username and password.
  const KovexAccountParams unreadable = ReadKovexAccountParams("not json");
  EXPECT_TRUE(unreadable.username.empty() && unreadable.password.empty());
}

// The pageText column shows the normalised reply. Keys come out sorted, "status" is 0 only for an
// accepted login and 1 otherwise, and a "message" is copied to "desc". Text that is not JSON is
// passed through unchanged.
TEST(KovexLoginReplies, OnlyTheExpectedCodeIsALogin) {
  struct Case {
    const char* name;
    std::string text;
    int expected;
    KovexLoginReply::Outcome outcome;
    std::string pageText;
    bool quiet;
  } cases[] = {
      {"accepted", R"({"code":1000,"userId":"u","accessToken":"t","timestamp":"1"})", 1000,
       KovexLoginReply::Outcome::kAccepted, R"({"accessToken":"t","code":1000,"status":0,"timestamp":"1","userId":"u"})",
       true},
      {"a registration's code to a login", R"({"code":1001})", 1000, KovexLoginReply::Outcome::kRefused,
       R"({"code":1001,"status":1})", true},
      {"refused with a message", R"({"code":1002,"message":"bad"})", 1000, KovexLoginReply::Outcome::kRefused,
       R"({"code":1002,"desc":"bad","message":"bad","status":1})", false},
      {"a registration answered 1000", R"({"code":1000})", 1001, KovexLoginReply::Outcome::kRefused,
       R"({"code":1000,"status":1})", true},
      {"the network error", R"({"status":1,"data":[],"desc":"net error!"})", 1000,
       KovexLoginReply::Outcome::kRefused, R"({"data":[],"desc":"net error!","status":1})", false},
      {"no JSON", "<html>", 1000, KovexLoginReply::Outcome::kUnreadable, "<html>", false},
  };
  // A code counts as a login only when it equals the expected one: 1001 is refused on a login, and
  // 1000 is refused on a registration. Going by the cases, 1000 and 1001 are quiet codes, while
  // 1002 and a reply without a code are not.
  for (const Case& c : cases) {
    const KovexLoginReply reply = ReadKovexLoginReply(c.text, c.expected);
    EXPECT_EQ(reply.outcome, c.outcome) << c.name;
    EXPECT_EQ(reply.pageText, c.pageText) << c.name;
    EXPECT_EQ(IsQuietKovexCode(reply.code), c.quiet) << c.name;
  }
  // An unreadable reply leaves the user id empty.
  EXPECT_EQ(ReadKovexLoginReply("<html>", 1000).userId, "");
  // The verification-code reply gets the same decoration as a login refusal: desc is copied from
  // message and status is set to 1. Plain text is returned as it was.
  EXPECT_EQ(KovexVfCodePageReply(R"({"code":2024,"message":"x"})"), R"({"code":2024,"desc":"x","message":"x","status":1})");
  EXPECT_EQ(KovexVfCodePageReply("plain"), "plain");
}

// Returns only the permission bits, or 0 when stat fails, so a missing file can never pass as
// 0600.
unsigned KovexCacheMode(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 0777) : 0;
}

// The record's size is a whole number of 16-byte blocks. A short record stays under 160 bytes,
// while Read returns the decoded JSON text.
TEST(KovexUserCacheTest, ARecordIsTheOwnersAsLongAsItsTextAndReadWhole) {
  kit::TempWorld world;
  const KovexUserCache cache(world.Path("cache/"), "DEVICE-1");
  ASSERT_TRUE(cache.Write("player", "pw", 1700000000));
  EXPECT_EQ(KovexCacheMode(cache.RecordPath()), 0600u);
  const auto shortSize = std::filesystem::file_size(cache.RecordPath());
  EXPECT_EQ(shortSize % 16, 0u);
  EXPECT_LT(shortSize, 160u);
  EXPECT_NE(cache.Read().find("\"username\" : \"player\""), std::string::npos) << cache.Read();

  // A 900-character password checks that nothing is cut off: the file grows past 900 bytes, and
  // the password reads back whole.
  const std::string longPassword(900, 'x');
  ASSERT_TRUE(cache.Write("player", longPassword, 1700000000));
  EXPECT_GT(std::filesystem::file_size(cache.RecordPath()), 900u);
  EXPECT_NE(cache.Read().find(longPassword), std::string::npos);

  // A cache in the same folder under another device id reads an empty string, so the record is
  // tied to the device it was written for.
  EXPECT_EQ(KovexUserCache(world.Path("cache/"), "DEVICE-2").Read(), "") << "another device's record was taken";
}

// Both folders are made before any Clear, so a removal shows up as a folder that no longer exists.
TEST(KovexUserCacheTest, ClearingRemovesOnlyAFolderTheUserIdMayName) {
  kit::TempWorld world;
  const KovexUserCache cache(world.Path("cache/"), "DEVICE-1");
  std::filesystem::create_directories(world.Path("cache/u_1"));
  std::filesystem::create_directories(world.Path("keep"));
  std::ofstream(world.Path("keep/file")) << "x";
  struct Case {
    const char* userId;
    const char* folder;
    bool removed;
  } cases[] = {
      {"../keep", "keep", false},
      {"", "cache", false},
      {"u_1", "cache/u_1", true},
  };
  // Each case writes a fresh record first. Every Clear must then remove the record itself, while a
  // folder is removed only for "u_1". "../keep" must not reach outside the cache, and an empty id
  // must not take the cache folder.
  for (const Case& c : cases) {
    ASSERT_TRUE(cache.Write("player", "pw", 1));
    cache.Clear(c.userId);
    EXPECT_FALSE(std::filesystem::exists(cache.RecordPath())) << c.userId;
    EXPECT_EQ(std::filesystem::exists(world.Path(c.folder)), !c.removed) << c.userId;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
