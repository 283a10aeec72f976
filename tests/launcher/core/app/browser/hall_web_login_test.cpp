// The web logins of the Dravon and DvT3 halls over the browser-window library, against the real
// stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser_stand_ins.h"
#include "core/app/browser/game_hall_dravon_web_login.h"
#include "core/app/browser/game_hall_dvt3_web_login.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

using browser_test::Installation;
using browser_test::LastLine;
using browser_test::Names;
using browser_test::Placed;
using nlohmann::json;

// An installation whose window library logs in and closes on every login window and page.
Installation WithHallLibrary(const kit::TempWorld& world) {
  // The script gives each entry point its own code, message, user and close pair, so a test can
  // tell from the recorded steps whether the page path or the window path ran.
  Installation installation(world);
  installation.Place(Placed::WndLibrary, installation.wndLibrary());
  installation.WriteScript(installation.wndLibrary(), R"({
      "loginPage": [{"login": {"code": 0, "message": "page", "user": {"user_id": "u1"}}}, {"close": ["a", "b"]}],
      "loginWnd": [{"login": {"code": 1, "message": "window", "user": {"user_id": "u2"}}}, {"close": ["c", "d"]}]})");
  return installation;
}

// The members are built in declaration order: installation needs world, and host needs
// installation, so moving world or installation further down would build from members not yet
// constructed.
struct HallLibrary {
  std::vector<json> Record() const { return installation.Record(installation.wndLibrary()); }
  json LastCall() const { return LastLine(Record()); }

  kit::TempWorld world;
  Installation installation{WithHallLibrary(world)};
  BrowserWndHost host{installation.wideExeDir(), nullptr};
  std::vector<std::string> steps;
  // Each callback records what it was handed as one string, so a test compares the library's
  // replies and their order with a single vector.
  WebLoginCallback login = [this](const int& code, const std::string& message, const QLKITDLL::tagPFUserInfo& user) {
    steps.push_back("login " + std::to_string(code) + " " + message + " " + user.user_id);
    return true;
  };
  WebCloseCallback close = [this](std::string first, std::string second) {
    steps.push_back("close " + first + " " + second);
    return true;
  };
};

// Each byte becomes two lowercase digits, high half first, so byte 0xB3 becomes "b3"; the unsigned
// char keeps bytes above 0x7F from turning negative before the shift.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char byte : bytes) out += {digits[byte >> 4], digits[byte & 0x0F]};
  return out;
}

// The length is passed explicitly, so no terminator is written and size counts only the encoded
// bytes; a failed conversion returns 0 and gives an empty string.
std::string InCodePage936(const std::wstring& text) {
  char buffer[64] = {};
  int size = WideCharToMultiByte(CP_GBK, 0, text.c_str(), static_cast<int>(text.size()), buffer, sizeof buffer, nullptr,
                                 nullptr);
  return std::string(buffer, static_cast<size_t>(size));
}

// Both callbacks are set before OpenLoginPage, so record[4] is that call, after getInstance, Init
// and the two setters.
TEST(HallWebLogin, DravonOpensItsLoginPageWithBothCallbacksInPlace) {
  HallLibrary library;
  GameHallDravonWebLogin bridge(library.host);
  bridge.OpenLogin("https://dravon.example/login?game=408", library.login, library.close);

  EXPECT_EQ(library.steps, (std::vector<std::string>{"login 0 page u1", "close a b"}));
  std::vector<json> record = library.Record();
  ASSERT_EQ(Names(record), (std::vector<std::string>{"getInstance", "Init", "SetLoginCallback", "SetCloseCallback",
                                                     "OpenLoginPage", "Login", "Close"}));
  EXPECT_EQ(record[4]["url"], "https://dravon.example/login?game=408");
}

// The recorded title is held as hex of the encoded bytes, so the comparison is of bytes, not of
// text the record could alter.
TEST(HallWebLogin, DvT3OpensALoginWindowTitledInCodePage936WithBothCallbacksInPlace) {
  HallLibrary library;
  GameHallDvT3WebLogin bridge(library.host);
  bridge.OpenLogin("https://dvt3.example/login?game=3235", library.login, library.close);

  EXPECT_EQ(library.steps, (std::vector<std::string>{"login 1 window u2", "close c d"}));
  std::vector<json> record = library.Record();
  ASSERT_EQ(Names(record), (std::vector<std::string>{"getInstance", "Init", "SetLoginCallback", "SetCloseCallback",
                                                     "OpenLoginWnd", "Login", "Close"}));
  EXPECT_EQ(record[4]["url"], "https://dvt3.example/login?game=3235");
  EXPECT_EQ(record[4]["title"], (json{{"hex", Hex(InCodePage936(L"雾川旧梦"))}}));
}

// Through the shared base both halls must make the same library call: OpenWeb with true passes the
// text to OpenWebWndEx, while OpenWeb with false and OpenUrl drop it and use OpenWebWnd at 1200 by
// 850 with flags 0.
TEST(HallWebLogin, BothHallsOpenTheSameWebWindows) {
  struct Case {
    const char* name;
    void (*call)(HallWebWindows& hall);
    json expected;
  } cases[] = {
      {"web with text",
       [](HallWebWindows& h) { h.OpenWeb("sid=5", L"https://hall.example/pay", true); },
       {{"call", "OpenWebWndEx"}, {"text", "sid=5"}, {"url", "https://hall.example/pay"}}},
      {"web without text",
       [](HallWebWindows& h) { h.OpenWeb("sid=5", L"https://hall.example/pay", false); },
       {{"call", "OpenWebWnd"}, {"url", "https://hall.example/pay"}, {"width", 1200}, {"height", 850}, {"flags", 0}}},
      {"URL",
       [](HallWebWindows& h) { h.OpenUrl(L"https://hall.example/news"); },
       {{"call", "OpenWebWnd"}, {"url", "https://hall.example/news"}, {"width", 1200}, {"height", 850}, {"flags", 0}}},
      {"cookie",
       [](HallWebWindows& h) { h.SetCookie("sid=5; path=/"); },
       {{"call", "SetCookie"}, {"cookie", "sid=5; path=/"}}},
  };
  HallLibrary library;
  GameHallDravonWebLogin dravon(library.host);
  GameHallDvT3WebLogin dvt3(library.host);
  // Both halls share one library whose record keeps growing, so each case checks only its newest
  // line.
  for (HallWebWindows* hall : std::vector<HallWebWindows*>{&dravon, &dvt3}) {
    for (const Case& c : cases) {
      c.call(*hall);
      EXPECT_EQ(library.LastCall(), c.expected) << c.name;
    }
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
