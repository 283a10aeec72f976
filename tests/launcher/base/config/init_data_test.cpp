// Reading res/data/init.dat: which files load, and which members count.
#include "core/base/config/init_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/base/config/game_config_loader.h"
#include "installed_launcher.h"
#include "kit/init_data.h"

namespace GAMELAUNCHER {
namespace {

// Whole 16-byte blocks: the text, then filler up to the block's end.
std::string FillBlocks(std::string text, char filler) {
  text.append((16 - text.size() % 16) % 16, filler);
  return text;
}

// A JSON object of exactly size bytes holding op_id "3747".
std::string JsonOfSize(size_t size) {
  std::string json = R"({"op_id": "3747", "pad": ")";
  json.append(size - json.size() - 2, 'p');
  return json + "\"}";
}

TEST(InitDataTest, WhichFilesLoad) {
  using Writer = std::function<void(const InstalledLauncher&)>;
  auto json = [](std::string text) { return Writer([text](const InstalledLauncher& l) { l.WriteInitData(text); }); };
  auto raw = [](std::string text) {
    return Writer([text](const InstalledLauncher& l) { kit::WriteRawInitData(l.exeDir, text); });
  };
  auto plain = [](std::string bytes) {
    return Writer([bytes](const InstalledLauncher& l) {
      std::filesystem::create_directories(l.exeDir + "res/data");
      std::ofstream(l.exeDir + "res/data/init.dat", std::ios::binary) << bytes;
    });
  };
  struct Case {
    const char* name;
    Writer write;
    bool loads;
    std::string opId;
  };
  const Case cases[] = {
      {"an object", json(R"({"op_id": "3747"})"), true, "3747"},
      {"comments", json("// made by the publisher\n{\"op_id\": /* Epic */ \"3747\"}"), true, "3747"},
      {"padding bytes that are no padding", raw(FillBlocks(R"({"op_id": "3747"})", '\x7f')), true, "3747"},
      {"zero bytes after the object", raw(FillBlocks(R"({"op_id": "3747"})", '\0')), true, "3747"},
      {"not JSON", raw(FillBlocks("op_id=3747", ' ')), false, ""},
      {"an array", json(R"(["op_id", "3747"])"), false, ""},
      {"a string", json(R"("3747")"), false, ""},
      {"cipher text cut inside a block", plain(std::string(40, 'x')), false, ""},
      {"not enciphered", plain(FillBlocks(R"({"op_id": "3747"})", ' ')), false, ""},
      {"an empty file", plain(""), false, ""},
      {"no file", Writer([](const InstalledLauncher&) {}), false, ""},
      {"4095 bytes of JSON, 4096 enciphered", json(JsonOfSize(4095)), true, "3747"},
      {"4096 bytes of JSON, the padding cut off", json(JsonOfSize(4096)), true, "3747"},
      {"JSON running past 4096 bytes", json(JsonOfSize(4097)), false, ""},
      {"op_id a number", json(R"({"op_id": 3747})"), true, ""},
      {"op_id null", json(R"({"op_id": null})"), true, ""},
      {"no op_id", json(R"({"game_id": "408"})"), true, ""},
  };
  for (const Case& c : cases) {
    InstalledLauncher launcher;
    c.write(launcher);
    GameConfig config;
    config.opId = "before";
    config.gameName = "before";
    ReportContextTexts context(ReportContext{"d", "", "g", "o", "c", "v"});
    EXPECT_EQ(launcher.Load(config, context), c.loads) << c.name;
    EXPECT_EQ(InitData::Read(Utf8ToWide(launcher.exeDir)).Text("op_id"), c.opId) << c.name;
    if (c.loads) {
      EXPECT_EQ(config.opId, c.opId.empty() ? "before" : c.opId) << c.name;
    } else {
      // A failed load leaves everything as it was and writes nothing.
      EXPECT_EQ(config.opId, "before") << c.name;
      EXPECT_EQ(config.gameName, "before") << c.name;
      EXPECT_TRUE(config.gameFolder.Get().empty()) << c.name;
      EXPECT_TRUE(config.apiBaseUrl.empty()) << c.name;
      EXPECT_EQ(context.Get().deviceId, "d") << c.name;
      EXPECT_EQ(context.Get().collectUrl, "c") << c.name;
      EXPECT_FALSE(std::filesystem::exists(launcher.exeDir + "gamecfg")) << c.name;
    }
  }
}

TEST(InitDataTest, DecipherKeepsTheInputLength) {
  InstalledLauncher launcher;
  const std::string cipher = kit::ReadFile(kit::WriteInitData(launcher.exeDir, R"({"a":"b"})"));
  ASSERT_EQ(cipher.size(), 16u);
  std::string out = "previous";
  EXPECT_EQ(DecipherInitData(cipher.data(), 16, out), 16);
  // The padding stays: seven bytes of 7 after the nine bytes of text.
  EXPECT_EQ(out, std::string(R"({"a":"b"})") + std::string(7, '\x07'));

  EXPECT_EQ(DecipherInitData(cipher.data(), 15, out), 15);
  EXPECT_EQ(out, std::string(15, '\0'));
}

TEST(InitDataTest, BindFlagIsTheDecimalValueOfAString) {
  struct Case {
    const char* name;
    const char* member;
    int32_t bindFlag;
  };
  const Case cases[] = {
      {"the string 1", R"("bind_flag": "1")", 1},
      {"the number 1", R"("bind_flag": 1)", 0},
      {"a negative string", R"("bind_flag": "-3")", -3},
      {"digits then letters", R"("bind_flag": "12ab")", 12},
      {"letters", R"("bind_flag": "yes")", 0},
      {"beyond 32 bits", R"("bind_flag": "99999999999")", 2147483647},
      {"absent", R"("op_id": "1")", 0},
  };
  for (const Case& c : cases) {
    InstalledLauncher launcher;
    launcher.WriteInitData(std::string("{") + c.member + "}");
    GameConfig config;
    ReportContextTexts context;
    ASSERT_TRUE(launcher.Load(config, context)) << c.name;
    EXPECT_EQ(config.bindFlag, c.bindFlag) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
