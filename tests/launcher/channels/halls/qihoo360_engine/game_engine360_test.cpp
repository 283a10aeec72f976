// The engine wrapper against the engine library's stand-in: its start and what a failed start
// leaves, the game parameter asked for once and read inside its buffer, the payment window only
// while started, the release before a new start; and the values of the game parameter's pairs.
#include "channels/halls/qihoo360_engine/game_engine360.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/hall_stand_ins.h"
#include "kit/log_text.h"
#include "kit/temp_world.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

using nlohmann::json;

// The record's calls, by name only.
std::vector<std::string> Engine360Calls(const std::string& folder) {
  std::vector<std::string> calls;
  // Each record line gives its "call" name, or else its "event" field, or "" when it has neither,
  // so every line keeps its place in the sequence the tests compare.
  for (const json& line : kit::Engine360Record(folder)) calls.push_back(line.value("call", line.value("event", "")));
  return calls;
}

class GameEngine360Test : public testing::Test {
 protected:
  // Logging goes to the world's launcher.log so that tests can search what the wrapper wrote; the
  // destructor switches logging off with a null path before the members, the world among them, are
  // destroyed.
  GameEngine360Test() { InitLog(true, true, Utf8ToWide(logPath).c_str()); }
  ~GameEngine360Test() override { InitLog(true, false, nullptr); }

  std::string Place(const std::string& script) { return kit::PlaceEngine360Library(folder, script); }

  kit::TempWorld world;
  const std::string folder = world.Path("app");
  const std::string logPath = world.Path("launcher.log");
  const std::wstring libraryPath = Utf8ToWide(folder + "/360GameEngine.dll");
  const HWND gameWnd = reinterpret_cast<HWND>(std::uintptr_t{0x77});
};

TEST_F(GameEngine360Test, StartsForTheGamesWindowWithTheKey) {
  Place("{}");
  GameEngine360 engine(libraryPath);
  EXPECT_TRUE(engine.Init("GAMEKEY-31", gameWnd));
  const std::vector<json> record = kit::Engine360Record(folder);
  ASSERT_FALSE(record.empty());
  EXPECT_EQ(
      record[0],
      (json{{"call", "GameEngine_Init"}, {"gameKey", "GAMEKEY-31"}, {"mode", 2}, {"window", 0x77}, {"result", 1}}));
  EXPECT_EQ(kit::LogTextOf(logPath).find("GAMEKEY-31"), std::string::npos);
}

TEST_F(GameEngine360Test, AFailedStartAsksTheEngineForNothing) {
  struct Case {
    const char* name;
    std::string script;  // "": no library
    std::vector<std::string> calls;
    const char* logged;
  } cases[] = {
      {"no library", "", {}, "Load dll error"},
      {"the start fails",
       R"({"init": false})",
       {"GameEngine_Init", "GameEngine_Release"},
       "GameEngine_Init init failed"},
      {"no object",
       R"({"interface": false})",
       {"GameEngine_Init", "GameEngine_GetInterface", "GameEngine_Release"},
       "GameEngine_GetInterface failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With an empty script nothing is placed, so the folder is absent and the load fails before
    // the library is asked for anything.
    if (!c.script.empty()) Place(c.script);
    {
      GameEngine360 engine(libraryPath);
      EXPECT_FALSE(engine.Init("k", gameWnd));
      // After every failed start the parameter comes back empty and the payment is refused, and
      // neither adds a line to the record.
      EXPECT_EQ(engine.GetGameParam(), "");
      EXPECT_FALSE(engine.ShowMiniPaySalesWnd("u", "s", "6", "r", "p", "x", "a"));
    }
    // The library loaded by a failed start is released with the wrapper.
    EXPECT_EQ(Engine360Calls(folder), c.calls);
    EXPECT_NE(kit::LogTextOf(logPath).find(c.logged), std::string::npos);
    std::filesystem::remove_all(folder);
  }
}

TEST_F(GameEngine360Test, TheFirstParameterIsKeptAndTheEngineNotAskedAgain) {
  Place(R"({"gameParams": ["", "qid=3&uid=77", "qid=4&uid=88"]})");
  GameEngine360 engine(libraryPath);
  EXPECT_EQ(engine.GetGameParam(), "") << "before the start";
  EXPECT_NE(kit::LogTextOf(logPath).find("GetGameParam not init."), std::string::npos);
  ASSERT_TRUE(engine.Init("k", gameWnd));
  // The first answer after the start is empty, so it is not kept and the next call asks the engine
  // again.
  EXPECT_EQ(engine.GetGameParam(), "");
  EXPECT_EQ(engine.GetGameParam(), "qid=3&uid=77");
  // The second answer is kept, and the third value in the list is never read.
  EXPECT_EQ(engine.GetGameParam(), "qid=3&uid=77");
  engine.Release();
  EXPECT_EQ(engine.GetGameParam(), "qid=3&uid=77") << "kept across the release";
  int asked = 0;
  for (const std::string& call : Engine360Calls(folder)) asked += call == "GetGameParam";
  // Following the message: the empty answer costs one size query, and the kept answer costs a size
  // query and a text query, giving 1 + 2 = 3 calls.
  EXPECT_EQ(asked, 3) << "the size twice, the text once";
}

// The stand-in fills the buffer to its last byte; the sanitizer catches a read past it.
TEST_F(GameEngine360Test, AParameterWithoutItsZeroIsReadInsideItsBuffer) {
  Place(R"({"gameParams": ["qid=3&uid=77"], "terminated": false})");
  GameEngine360 engine(libraryPath);
  ASSERT_TRUE(engine.Init("k", gameWnd));
  // The expected text is exactly 12 characters, so the read has to be bounded by the buffer's size
  // rather than by a terminating zero.
  EXPECT_EQ(engine.GetGameParam(), "qid=3&uid=77");
}

TEST_F(GameEngine360Test, PaysWhileStartedAndANewStartReleasesTheEngineFirst) {
  Place(R"({"payResult": true})");
  GameEngine360 engine(libraryPath);
  ASSERT_TRUE(engine.Init("k", gameWnd));
  EXPECT_TRUE(engine.ShowMiniPaySalesWnd("u", "s", "6", "r", "p", "x", "a"));
  // Init on an engine that is already started: the record shows GameEngine_Release between the two
  // GameEngine_Init calls.
  ASSERT_TRUE(engine.Init("k", gameWnd));
  engine.Release();
  EXPECT_FALSE(engine.ShowMiniPaySalesWnd("u", "s", "6", "r", "p", "x", "a"));
  EXPECT_NE(kit::LogTextOf(logPath).find("ShowMiniPaySalesWnd not init."), std::string::npos);
  // A second Release adds nothing to the record; the expected list ends with a single release
  // after the second start.
  engine.Release();
  EXPECT_EQ(Engine360Calls(folder),
            (std::vector<std::string>{"GameEngine_Init", "GameEngine_GetInterface", "ShowMiniPaySalesWnd",
                                      "GameEngine_Release", "GameEngine_Init", "GameEngine_GetInterface",
                                      "GameEngine_Release"}));
}

// Only whole keys match: "xuid" does not match "uid", a pair with no '=' is skipped, the value is
// everything after the first '=', and the first matching pair wins ("uid=a=b&uid=9" gives "a=b").
TEST(GameParamValueTest, WholeKeysOnly) {
  struct Case {
    const char* text;
    const char* key;
    const char* value;
  } cases[] = {
      {"qid=1&uid=7&x=2", "uid", "7"},
      {"xuid=5&uid=7", "uid", "7"},
      {"uid=", "uid", ""},
      {"uid=7", "uid", "7"},
      {"", "uid", ""},
      {"qid=1&x=2", "uid", ""},
      {"uid&uid=3", "uid", "3"},
      {"uid=a=b&uid=9", "uid", "a=b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameParamValue(c.text, c.key), c.value) << c.text;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
