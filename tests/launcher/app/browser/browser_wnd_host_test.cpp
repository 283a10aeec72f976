// The browser-window library's holder against the real stand-in, copied into a temporary
// installation.
#include "core/app/browser/browser_wnd_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "browser_stand_ins.h"
#include "kit/child_process.h"
#include "kit/placed_program.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

using browser_test::Installation;
using browser_test::IsLoaded;
using browser_test::LastLine;
using browser_test::Lines;
using browser_test::Names;
using browser_test::Placed;
using nlohmann::json;

// Only compared with the "instance" that Init records.
HINSTANCE const kSkinInstance = reinterpret_cast<HINSTANCE>(0xD01);

// The host lives in an inner scope, so its destructor has run before the check that the library is
// no longer loaded. A host library placed under the window library's name counts as a library
// without getInstance.
TEST(BrowserWndHost, TheLibraryServesOnlyWhenItIsThereWithItsObject) {
  struct Case {
    const char* name;
    Placed placed;
    std::string script;
    bool serves;
  } cases[] = {
      {"no library", Placed::Nothing, "{}", false},
      {"a file that is no library", Placed::NotALibrary, "{}", false},
      {"a library without getInstance", Placed::HostLibrary, "{}", false},
      {"getInstance returns null", Placed::WndLibrary, R"({"create": false})", false},
      {"the library", Placed::WndLibrary, "{}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TempWorld world;
    Installation installation(world);
    installation.Place(c.placed, installation.wndLibrary());
    installation.WriteScript(installation.wndLibrary(), c.script);
    {
      BrowserWndHost host(installation.wideExeDir(), kSkinInstance);
      EXPECT_EQ(IsLoaded(installation.wndLibrary()), c.serves);
      host.OpenWebWnd(L"https://hall.example/", 1200, 850, 0);
    }
    EXPECT_FALSE(IsLoaded(installation.wndLibrary()));
    // OpenWebWnd reaches the record only when the library and its object were there.
    EXPECT_EQ(Lines(installation.Record(installation.wndLibrary()), "OpenWebWnd").size(), c.serves ? 1u : 0u);
  }
}

TEST(BrowserWndHost, TheObjectIsInitialisedWithTheSkinModule) {
  kit::TempWorld world;
  Installation installation(world);
  installation.Place(Placed::WndLibrary, installation.wndLibrary());
  // The constructor alone loads the library and initialises its object. The record holds
  // getInstance, then Init with the skin handle.
  BrowserWndHost host(installation.wideExeDir(), kSkinInstance);
  std::vector<json> record = installation.Record(installation.wndLibrary());
  EXPECT_EQ(Names(record), (std::vector<std::string>{"getInstance", "Init"}));
  EXPECT_EQ(Lines(record, "Init")[0]["instance"], reinterpret_cast<std::uintptr_t>(kSkinInstance));
}

// The wide and UTF-8 overloads must record the same text. The cases run in order on one host, so
// each call is the newest record line.
TEST(BrowserWndHost, EveryCallReachesTheLibraryWithItsTexts) {
  kit::TempWorld world;
  Installation installation(world);
  installation.Place(Placed::WndLibrary, installation.wndLibrary());
  BrowserWndHost host(installation.wideExeDir(), kSkinInstance);
  struct Case {
    const char* name;
    void (*call)(BrowserWndHost& host);
    json expected;
  } cases[] = {
      {"login window",
       [](BrowserWndHost& h) { h.OpenLoginWnd("https://hall.example/login?g=1", "Hall"); },
       {{"call", "OpenLoginWnd"}, {"url", "https://hall.example/login?g=1"}, {"title", "Hall"}}},
      {"web window",
       [](BrowserWndHost& h) { h.OpenWebWnd(L"https://hall.example/ö", 1200, 850, 0); },
       {{"call", "OpenWebWnd"}, {"url", "https://hall.example/ö"}, {"width", 1200}, {"height", 850}, {"flags", 0}}},
      {"web window from UTF-8",
       [](BrowserWndHost& h) { h.OpenWebWnd(u8"https://hall.example/ö", 640, 480, 2); },
       {{"call", "OpenWebWnd"}, {"url", "https://hall.example/ö"}, {"width", 640}, {"height", 480}, {"flags", 2}}},
      {"text and URL window",
       [](BrowserWndHost& h) { h.OpenWebWndEx("sid=1", L"https://hall.example/pay"); },
       {{"call", "OpenWebWndEx"}, {"text", "sid=1"}, {"url", "https://hall.example/pay"}}},
      {"cookie",
       [](BrowserWndHost& h) { h.SetCookie("sid=1; domain=.hall.example"); },
       {{"call", "SetCookie"}, {"cookie", "sid=1; domain=.hall.example"}}},
      {"login page",
       [](BrowserWndHost& h) { h.OpenLoginPage("https://hall.example/page"); },
       {{"call", "OpenLoginPage"}, {"url", "https://hall.example/page"}}},
      {"command",
       [](BrowserWndHost& h) { h.ExecCommand(L"pay:https://hall.example/ü"); },
       {{"call", "ExecCommand"}, {"text", "pay:https://hall.example/ü"}}},
      {"command from UTF-8",
       [](BrowserWndHost& h) { h.ExecCommand(u8"pay:https://hall.example/ü"); },
       {{"call", "ExecCommand"}, {"text", "pay:https://hall.example/ü"}}},
      {"empty close callback",
       [](BrowserWndHost& h) { h.SetCloseCallback(nullptr); },
       {{"call", "SetCloseCallback"}, {"empty", true}}},
  };
  for (const Case& c : cases) {
    c.call(host);
    EXPECT_EQ(LastLine(installation.Record(installation.wndLibrary())), c.expected) << c.name;
  }
}

// The library runs the scripted login and close steps inside OpenLoginPage or OpenLoginWnd. Both
// callbacks must be set before the call, and both have run when it returns.
TEST(BrowserWndHost, LoginWindowsAndPagesRunTheCallbacksBeforeTheyReturn) {
  struct Case {
    const char* name;
    void (*open)(BrowserWndHost& host);
    const char* steps;  // the script's member
  } cases[] = {
      {"login page", [](BrowserWndHost& h) { h.OpenLoginPage("https://hall.example/page"); }, "loginPage"},
      {"login window", [](BrowserWndHost& h) { h.OpenLoginWnd("https://hall.example/login", "Hall"); }, "loginWnd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TempWorld world;
    Installation installation(world);
    installation.Place(Placed::WndLibrary, installation.wndLibrary());
    // The user object in the script has no vip_level, yet the delivered info must hold "0" for it.
    installation.WriteScript(installation.wndLibrary(), std::string("{\"") + c.steps + R"(": [
        {"login": {"code": 200, "message": "{\"token\":\"t1\"}",
                   "user": {"user_id": "u-9", "pf": "dravon", "user_key": "k-1", "is_adult": "1"}}},
        {"close": ["first", "second"]}]})");
    BrowserWndHost host(installation.wideExeDir(), kSkinInstance);
    std::vector<std::string> steps;
    QLKITDLL::tagPFUserInfo user;
    host.SetLoginCallback([&](const int& code, const std::string& message, const QLKITDLL::tagPFUserInfo& info) {
      steps.push_back("login " + std::to_string(code) + " " + message);
      user = info;
      return true;
    });
    host.SetCloseCallback([&](std::string first, std::string second) {
      steps.push_back("close " + first + " " + second);
      return true;
    });

    c.open(host);
    EXPECT_EQ(steps, (std::vector<std::string>{"login 200 {\"token\":\"t1\"}", "close first second"}));
    EXPECT_EQ(user.user_id, "u-9");
    EXPECT_EQ(user.pf, "dravon");
    EXPECT_EQ(user.user_key, "k-1");
    EXPECT_EQ(user.is_adult, "1");
    EXPECT_EQ(user.vip_level, "0");
  }
}

// Runs in a placed copy of the test program: the process's holder, made with the current folder
// given, asked for twice.
KIT_CHILD_MODE(process_browser_wnd_host) {
  // The child first changes into a folder other than the executable's. Exit code 10 means chdir
  // failed and 11 means two different holders; otherwise 0 or 1 tells whether brwWndLib.dll is
  // loaded.
  if (chdir(args.at(0).c_str()) != 0) return 10;
  BrowserWndHost& first = BrowserWndHost::GetInstance();
  BrowserWndHost& second = BrowserWndHost::GetInstance();
  if (&first != &second) return 11;
  first.OpenLoginPage("https://hall.example/page");
  return GetModuleHandleW(L"brwWndLib.dll") ? 0 : 1;
}

// GetInstance is called twice, yet the record lists getInstance and Init once each.
TEST(BrowserWndHost, TheProcessesHolderLoadsTheLibraryBesideTheExecutableOnce) {
  kit::TempWorld world;
  Installation installation(world);
  installation.Place(Placed::WndLibrary, installation.wndLibrary());
  std::string program = installation.exeDir() + "launcher";
  kit::PlaceProgram(program);

  kit::ChildProcess child =
      kit::ChildProcess::Start(program, {"--kit-child=process_browser_wnd_host", world.Path("elsewhere/")});
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(Names(installation.Record(installation.wndLibrary())),
            (std::vector<std::string>{"getInstance", "Init", "OpenLoginPage"}));
}

// The only copy lies in the folder the child changes into. The child must exit with 1, which means
// the library was not loaded, and that copy must write no record.
TEST(BrowserWndHost, ALibraryInTheCurrentFolderIsNeverLoaded) {
  kit::TempWorld world;
  Installation installation(world);
  std::string program = installation.exeDir() + "launcher";
  kit::PlaceProgram(program);
  std::string current = world.Path("downloads/");
  installation.Place(Placed::WndLibrary, current + "brwWndLib.dll");

  kit::ChildProcess child = kit::ChildProcess::Start(program, {"--kit-child=process_browser_wnd_host", current});
  EXPECT_EQ(child.Wait(), 1);
  EXPECT_TRUE(installation.Record(current + "brwWndLib.dll").empty());
}

}  // namespace
}  // namespace GAMELAUNCHER
