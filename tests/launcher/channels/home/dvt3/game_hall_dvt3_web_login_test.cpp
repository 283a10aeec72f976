// The DvT3 hall's web login over the browser-window library, against the real stand-in.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "channels/home/dvt3/game_hall_dvt3_web_login.h"
#include "kit/hall_stand_ins.h"
#include "web_hall_login_window.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

using nlohmann::json;

// Writes each byte as two lowercase hex digits, high nibble first, so byte 0xA3 becomes "a3";
// bytes are taken as unsigned so values above 0x7F do not go negative.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char byte : bytes) out += {digits[byte >> 4], digits[byte & 0x0F]};
  return out;
}

// Converts the text through WideCharToMultiByte into a 64-byte buffer and keeps exactly the bytes
// it reports. No terminator is needed because the size is passed on. A failed conversion,
// including one that would not fit in 64 bytes, reports 0 and gives an empty string.
std::string InCodePage936(const std::wstring& text) {
  char buffer[64] = {};
  int size = WideCharToMultiByte(CP_GBK, 0, text.c_str(), static_cast<int>(text.size()), buffer, sizeof buffer, nullptr,
                                 nullptr);
  return std::string(buffer, static_cast<size_t>(size));
}

// The scripted window answers with one login step and then a close step, so both callbacks must
// already be registered when OpenLoginWnd runs. The record proves that order: getInstance, Init
// and the two callback setters come first, which puts OpenLoginWnd at index 4.
TEST(DvT3WebLogin, OpensALoginWindowTitledInCodePage936WithBothCallbacksInPlace) {
  web_hall_test::LoginWindow<GameHallDvT3WebLogin> window(
      R"({"loginWnd": [{"login": {"code": 1, "message": "window", "user": {"user_id": "u2"}}}, {"close": ["c", "d"]}]})");
  // Each heard callback is flattened to text: the login as its code, message and user id, the
  // close as its two arguments.
  EXPECT_EQ(window.OpenAndHear("https://dvt3.example/login?game=3235"), (std::vector<std::string>{"login 1 window u2", "close c d"}));
  const std::vector<json> record = kit::BrowserWndRecord(window.folder);
  ASSERT_EQ(web_hall_test::Names(record),
            (std::vector<std::string>{"getInstance", "Init", "SetLoginCallback", "SetCloseCallback", "OpenLoginWnd",
                                      "Login", "Close"}));
  EXPECT_EQ(record[4]["url"], "https://dvt3.example/login?game=3235");
  // The title is recorded as hex of its bytes, so the code page 936 encoding is compared byte for
  // byte rather than as text.
  EXPECT_EQ(record[4]["title"], (json{{"hex", Hex(InCodePage936(L"雾川旧梦"))}}));
}

}  // namespace
}  // namespace GAMELAUNCHER
