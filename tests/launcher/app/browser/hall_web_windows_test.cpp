// The web windows the Dravon and DvT3 halls' logins share, over the browser-window library, against
// the real stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser_stand_ins.h"
#include "core/app/browser/hall_web_windows.h"
#include "kit/temp_world.h"

namespace GAMELAUNCHER {
namespace {

using browser_test::Installation;
using browser_test::LastLine;
using browser_test::Placed;
using nlohmann::json;

// An installation with the window library in place, without a login script.
Installation WithHallLibrary(const kit::TempWorld& world) {
  Installation installation(world);
  installation.Place(Placed::WndLibrary, installation.wndLibrary());
  installation.WriteScript(installation.wndLibrary(), "{}");
  return installation;
}

struct HallLibrary {
  json LastCall() const { return LastLine(installation.Record(installation.wndLibrary())); }

  kit::TempWorld world;
  Installation installation{WithHallLibrary(world)};
  BrowserWndHost host{installation.wideExeDir(), nullptr};
};

TEST(HallWebWindows, OpensTheWebWindowsOfBothHalls) {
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
  HallWebWindows hall(library.host);
  for (const Case& c : cases) {
    c.call(hall);
    EXPECT_EQ(library.LastCall(), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
