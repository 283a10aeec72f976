// session.dat: compact JSON XOR-ed with the 32-byte key, byte for byte; written through a 0600
// temporary file renamed over it in a 0700 folder; a save that cannot land returns false; a file
// that cannot be decoded is deleted at load.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../base/nested_json.h"
#include "kit/temp_world.h"
#include "sdk/base/settings/plsdk_settings.h"
#include "sdk/core/session/plsdk_session.h"

namespace PelmorSDKPC {
namespace {

// Builds the file's expected bytes without going through PLSDKSession. Byte i is XOR-ed with key
// byte i mod the key length, so byte 33 of a 32-byte key uses key[1]. Applying it twice restores
// the text.
std::string Scrambled(const std::string& text) {
  const std::string key = Settings::Session::encryptionKey();
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
  return out;
}

// Reads the whole file as raw bytes. A missing file gives an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Masks off the file type, leaving only the permission bits. It returns 0 when stat fails, so a
// missing path never matches 0600 or 0700.
mode_t PermissionsOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 0777;
}

// The session is a process-wide instance. Clearing it before and after each test keeps one test's
// state out of the next.
class SessionStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { session().clear(); }
  void TearDown() override { session().clear(); }
  static PLSDKSession& session() { return PLSDKSession::getInstance(); }
  std::string folder() const { return world_.Path("home/.config/PelmorSDK"); }
  std::string file() const { return folder() + "/session.dat"; }
  // mkdir leaves an existing folder as it is. The stream truncates any earlier file, so each write
  // replaces the whole content.
  void WriteFile(const std::string& bytes) {
    mkdir(folder().c_str(), 0700);
    std::ofstream(file(), std::ios::binary) << bytes;
  }

  kit::TempWorld world_;
};

// Seventy 'x' bytes cover the key twice and part of a third time. Bytes 0 and 32 both use key[0],
// while byte 31 uses key[31]. Applying the function twice returns the text, and an empty input
// stays empty.
TEST_F(SessionStoreTest, KeyIsThirtyTwoBytesAndItsOwnInverse) {
  EXPECT_EQ(Settings::Session::encryptionKey().size(), 32u);
  const std::string text(70, 'x');
  const std::string once = PLSDKSession::encryptDecrypt(text);
  EXPECT_EQ(once[0], once[32]);  // the key starts again at byte 32
  EXPECT_NE(once[0], once[31]);
  EXPECT_EQ(PLSDKSession::encryptDecrypt(once), text);
  EXPECT_EQ(PLSDKSession::encryptDecrypt(""), "");
}

// The positional initialiser fills userID, userName, email, phone, vip and accessToken in that
// order. The expected JSON shows "u1" as userID and "rec-token" as the record's own accessToken.
// Keys are sorted at both levels, and UTF-8 is written unescaped.
TEST_F(SessionStoreTest, SavedFileIsTheScrambledCompactJsonInKeyOrder) {
  struct Case {
    const char* name;
    PLSDKUserInfo user;
    std::string token;
    std::string json;
  };
  const std::vector<Case> cases = {
      {"all empty",
       {},
       "",
       R"({"accessToken":"","userInfo":{"accessToken":"","email":"","phone":"","userID":"","userName":"","vip":""}})"},
      {"filled, UTF-8 as is",
       {"u1", "Zoë 张", "z@example.com", "+1 555", "3", "rec-token"},
       "tok",
       R"({"accessToken":"tok","userInfo":{"accessToken":"rec-token","email":"z@example.com","phone":"+1 555","userID":"u1","userName":"Zoë 张","vip":"3"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session().setUserInfo(c.user);
    session().setAccessToken(c.token);
    ASSERT_TRUE(session().save());
    EXPECT_EQ(ReadBytes(file()), Scrambled(c.json));
    EXPECT_EQ(PermissionsOf(file()), 0600u);
    EXPECT_EQ(PermissionsOf(folder()), 0700u);
    // The in-memory values are reset first, so what load() restores can only come from the file.
    // load() returns true only for a non-empty token, yet the record loads either way.
    session().setUserInfo({});
    session().setAccessToken("");
    EXPECT_EQ(session().load(), !c.token.empty());
    EXPECT_EQ(session().getUserInfo().userName, c.user.userName);
    EXPECT_EQ(session().getAccessToken(), c.token);
  }
}

TEST_F(SessionStoreTest, AnOpenFolderIsClosedToOthersAtSave) {
  mkdir(folder().c_str(), 0755);
  // chmod sets 0755 exactly, whatever the umask took away from mkdir's mode. This gives save a
  // folder open to others that it must close to 0700.
  chmod(folder().c_str(), 0755);
  session().setAccessToken("t");
  ASSERT_TRUE(session().save());
  EXPECT_EQ(PermissionsOf(folder()), 0700u);
}

TEST_F(SessionStoreTest, ASaveThatCannotLandReturnsFalseAndLeavesNoTemporaryFile) {
  // A folder in the file's place: the rename over it fails.
  mkdir(folder().c_str(), 0700);
  // A directory holding a file sits where session.dat belongs, so renaming the temporary file over
  // it fails.
  mkdir(file().c_str(), 0700);
  std::ofstream(file() + "/keep") << "x";
  session().setAccessToken("t");
  EXPECT_FALSE(session().save());
  // The failed save leaves the session in memory signed in.
  EXPECT_TRUE(session().isLoggedIn());  // this run keeps its session
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder())) left.push_back(entry.path().filename());
  // Only the blocking directory remains, so the temporary file was removed after the failed
  // rename.
  EXPECT_EQ(left, std::vector<std::string>{"session.dat"});
}

// The byte 0xff is not valid UTF-8, so serialising the token fails and save() returns false.
TEST_F(SessionStoreTest, TextThatIsNotUtf8CannotBeSaved) {
  session().setAccessToken(std::string("t\xff", 2));
  EXPECT_FALSE(session().save());
}

// Only a complete record with the right types and a non-empty token loads with true. An empty
// token still restores the record and keeps the file, but returns false. A missing key, a wrong
// type, unscrambled text, a cut-off record, CR/LF or NUL in the token, or nesting past the limit
// each give false and an empty record, and the file is deleted. A missing file gives false and
// none is created.
TEST_F(SessionStoreTest, LoadTakesOnlyACompleteRecord) {
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // nothing: no file
    bool loaded;
    bool fileKept;
    std::string userId;
  };
  const std::string full =
      R"({"accessToken":"t","userInfo":{"accessToken":"","email":"","phone":"","userID":"u7","userName":"","vip":""}})";
  const std::vector<Case> cases = {
      {"no file", std::nullopt, false, false, ""},
      {"complete", Scrambled(full), true, true, "u7"},
      {"empty token loads the record",
       Scrambled(
           R"({"accessToken":"","userInfo":{"accessToken":"","email":"","phone":"","userID":"u8","userName":"","vip":""}})"),
       false, true, "u8"},
      {"no vip",
       Scrambled(
           R"({"accessToken":"t","userInfo":{"accessToken":"","email":"","phone":"","userID":"u7","userName":""}})"),
       false, false, ""},
      {"number where a text belongs",
       Scrambled(
           R"({"accessToken":5,"userInfo":{"accessToken":"","email":"","phone":"","userID":"u7","userName":"","vip":""}})"),
       false, false, ""},
      {"another key", full, false, false, ""},
      {"cut short", Scrambled(full.substr(0, 40)), false, false, ""},
      {"a token that would add header lines",
       Scrambled(
           R"({"accessToken":"t\r\nX-Injected: yes","userInfo":{"accessToken":"","email":"","phone":"","userID":"u7","userName":"","vip":""}})"),
       false, false, ""},
      {"nested past the limit",
       Scrambled(
           R"({"accessToken":"t","userInfo":{"accessToken":"","email":"","phone":"","userID":"u7","userName":"","vip":""},"x":)" +
           NestedJsonArrays(100000) + "}"),
       false, false, ""},
      {"a token with NUL",
       Scrambled(
           R"({"accessToken":"t\u0000","userInfo":{"accessToken":"","email":"","phone":"","userID":"u7","userName":"","vip":""}})"),
       false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing before each case means the user id checked afterwards comes only from this load.
    session().clear();
    if (c.bytes) WriteFile(*c.bytes);
    EXPECT_EQ(session().load(), c.loaded);
    EXPECT_EQ(session().getUserInfo().userID, c.userId);
    EXPECT_EQ(std::filesystem::exists(file()), c.fileKept);
  }
}

}  // namespace
}  // namespace PelmorSDKPC
