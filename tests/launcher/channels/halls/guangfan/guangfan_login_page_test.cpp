// The GuangFan login page's address, read from the enciphered res/data/gfchannel, and the login
// code of the pages the login lands on.
#include "channels/halls/guangfan/guangfan_login_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "channels/halls/guangfan/guangfan_settings.h"
#include "kit/init_data.h"
#include "kit/temp_world.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// The launcher log's text with its UTF-16 zero bytes dropped, enough to search ASCII in.
std::string GfLogText(const std::string& path) {
  std::string text = kit::ReadFile(path);
  std::string narrow;
  for (char c : text) {
    if (c != '\0') narrow += c;
  }
  return narrow;
}

class GuangFanLoginPageTest : public testing::Test {
 protected:
  GuangFanLoginPageTest() { InitLog(true, true, Utf8ToWide(logPath).c_str()); }
  ~GuangFanLoginPageTest() override { InitLog(true, false, nullptr); }

  std::string Log() const { return GfLogText(logPath); }
  std::wstring ExeDir() const { return Utf8ToWide(world.Path("app/")); }

  kit::TempWorld world;
  const std::string logPath = world.Path("launcher.log");
};

TEST_F(GuangFanLoginPageTest, OnlyAnAddressThatBeginsWithThePrefixIsTheLoginPage) {
  const std::string prefix = GuangFanLoginPrefix();
  struct Case {
    const char* name;
    std::string text;
    std::string page;
  } cases[] = {
      {"the prefix exactly", prefix, prefix},
      {"the prefix and a query", prefix + "?from=hall", prefix + "?from=hall"},
      {"one character short", prefix.substr(0, prefix.size() - 1), "about:blank"},
      {"the prefix after the first character", " " + prefix, "about:blank"},
      {"the prefix inside a query", "https://other.example/?r=" + prefix, "about:blank"},
      {"a whole number of blocks", prefix + std::string(16 - prefix.size() % 16, 'x'),
       prefix + std::string(16 - prefix.size() % 16, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::WriteGfChannel(world.Path("app/"), c.text);
    const std::string page = ReadGfChannelUrl(ExeDir());
    EXPECT_EQ(page, c.page);
    // The cipher's zero fill is cut off, so the address ends where its text does.
    EXPECT_EQ(page.find('\0'), std::string::npos);
    if (c.page == "about:blank") {
      // An address's query values are masked in the log.
      EXPECT_NE(Log().find("[game hall] get gf web url valid: " + c.text.substr(0, c.text.find('?'))), std::string::npos)
          << Log();
    }
  }
}

TEST_F(GuangFanLoginPageTest, AMissingEmptyOrBrokenFileGivesABlankPage) {
  EXPECT_EQ(ReadGfChannelUrl(ExeDir()), "about:blank");
  EXPECT_NE(Log().find("[game hall] read gf web url null!"), std::string::npos);

  world.WriteFile("app/res/data/gfchannel", "");
  EXPECT_EQ(ReadGfChannelUrl(ExeDir()), "about:blank");

  // Not a whole number of blocks: nothing deciphers.
  world.WriteFile("app/res/data/gfchannel", std::string(20, 'z'));
  EXPECT_EQ(ReadGfChannelUrl(ExeDir()), "about:blank");
}

TEST_F(GuangFanLoginPageTest, LandingCodesComeOnlyFromPagesUnderThePrefix) {
  const std::string prefix = GuangFanLoginPrefix();
  struct Case {
    std::string address;
    std::optional<std::string> code;
    const char* logLine;  // nullptr: none
  } cases[] = {
      {prefix + "?code=abc&state=1", "abc", "web login end:"},
      {prefix + "?code=abc", "abc", "web login end:"},
      {prefix + "?a=1&code=", "", "web login end:"},
      {prefix + "?xcode=5&code=7", "7", "web login end:"},
      {prefix + "?code=a%2Bb", "a+b", "web login end:"},
      {prefix + "?x=1", std::nullopt, "web login url:"},
      {"https://other.example/?r=" + prefix + "?code=abc", std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const size_t before = Log().size();
    EXPECT_EQ(GuangFanLandingCode(c.address), c.code);
    const std::string log = Log().substr(before);
    if (c.logLine == nullptr) {
      EXPECT_EQ(log.find("DocumentComplete"), std::string::npos) << log;
    } else {
      EXPECT_NE(log.find(std::string("[gfgame hall DocumentComplete] ") + c.logLine), std::string::npos) << log;
    }
    // The code never reaches the log.
    if (c.code && !c.code->empty()) {
      EXPECT_EQ(log.find("code=" + *c.code), std::string::npos) << log;
    }
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
