// The browser-engine host library's holder against the real stand-in, copied into a temporary
// installation.
#include "core/app/browser/browser_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "browser_stand_ins.h"
#include "kit/child_process.h"
#include "kit/placed_program.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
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

HINSTANCE const kLauncherInstance = reinterpret_cast<HINSTANCE>(0x5150);

// A loaded host in a fresh installation, with the script given.
struct LoadedHost {
  // Order matters: installation is built from world and host from installation's folder, which
  // follows the members' declaration order (world, installation, host), not this list. The library
  // and its script are placed before Load because the library reads its script when it makes its
  // object.
  explicit LoadedHost(const std::string& script = "{}") : installation(world), host(installation.wideExeDir()) {
    installation.Place(Placed::HostLibrary, installation.hostLibrary());
    installation.WriteScript(installation.hostLibrary(), script);
    // The answer is kept for each test to check, since a constructor cannot use ASSERT_*.
    loaded = host.Load(kLauncherInstance, L"/cache/cefcachegame", L"en", false);
  }
  // Reads the record file anew on each call, so it holds every call the library made up to now.
  std::vector<json> Record() const { return installation.Record(installation.hostLibrary()); }

  // Declared first so that it is destroyed last: the host and installation go before the temporary
  // folder they use.
  kit::TempWorld world;
  Installation installation;
  BrowserHost host;
  bool loaded = false;
};

// Each case lays out one installation and checks three things: Load's answer, whether the library
// stays mapped, and whether a window can open. In "Init answers 1", Load reports failure but the
// library and its object are kept, so OpenWebWnd still succeeds until Unload.
TEST(BrowserHost, LoadSucceedsOnlyWithTheLibraryItsObjectAndASuccessfulInit) {
  struct Case {
    const char* name;
    Placed placed;
    std::string script;
    bool loads;
    bool staysLoaded;  // the library, with its object
  } cases[] = {
      {"no library", Placed::Nothing, "{}", false, false},
      {"a file that is no library", Placed::NotALibrary, "{}", false, false},
      {"a library without CreateBrowserDllObj", Placed::WndLibrary, "{}", false, false},
      {"CreateBrowserDllObj returns null", Placed::HostLibrary, R"({"create": false})", false, false},
      {"Init answers 1", Placed::HostLibrary, R"({"init": 1})", false, true},
      {"Init answers 0", Placed::HostLibrary, "{}", true, true},
  };
  // Each case gets its own world and installation, so a library copy loaded in one case is never
  // handed to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TempWorld world;
    Installation installation(world);
    installation.Place(c.placed, installation.hostLibrary());
    installation.WriteScript(installation.hostLibrary(), c.script);
    BrowserHost host(installation.wideExeDir());

    EXPECT_EQ(host.Load(kLauncherInstance, L"/cache/cefcachegame", L"en", false), c.loads);
    EXPECT_EQ(IsLoaded(installation.hostLibrary()), c.staysLoaded);
    // OpenWebWnd succeeds exactly when the object survived Load, whatever Load answered.
    EXPECT_EQ(host.OpenWebWnd(L"https://pay.example/", 800, 600), c.staysLoaded);

    // Unload must free the library and drop the object in every case, including those where Load
    // failed or nothing was placed.
    host.Unload();
    EXPECT_FALSE(IsLoaded(installation.hostLibrary()));
    EXPECT_FALSE(host.OpenWebWnd(L"https://pay.example/", 800, 600));
  }
}

// All four of Load's arguments must reach Init unchanged. The record holds them as the library got
// them.
TEST(BrowserHost, InitGetsTheLaunchersInstanceCacheFolderLanguageAndWebMenuFlag) {
  kit::TempWorld world;
  Installation installation(world);
  installation.Place(Placed::HostLibrary, installation.hostLibrary());
  BrowserHost host(installation.wideExeDir());
  ASSERT_TRUE(host.Load(kLauncherInstance, L"/home/p/dv/cefcachegame", L"zh-cn", true));

  std::vector<json> init = Lines(installation.Record(installation.hostLibrary()), "Init");
  // One Load makes exactly one Init call.
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(init[0]["instance"], reinterpret_cast<std::uintptr_t>(kLauncherInstance));
  EXPECT_EQ(init[0]["cacheFolder"], "/home/p/dv/cefcachegame");
  EXPECT_EQ(init[0]["language"], "zh-cn");
  EXPECT_EQ(init[0]["webMenu"], true);
}

// The call order in the record shows that DestroyBrowserDll ran while the library was still
// loaded. The second Unload must then find nothing to do.
TEST(BrowserHost, UnloadEndsTheObjectThroughTheLibraryBeforeFreeingIt) {
  LoadedHost loaded;
  ASSERT_TRUE(loaded.loaded);
  loaded.host.Unload();
  EXPECT_EQ(Names(loaded.Record()), (std::vector<std::string>{"CreateBrowserDllObj", "Init", "DestroyBrowserDll"}));
  EXPECT_FALSE(IsLoaded(loaded.installation.hostLibrary()));
  loaded.host.Unload();  // nothing left to free
}

// Loading while already loaded must end the first object with DestroyBrowserDll before the next
// CreateBrowserDllObj. Both rounds write to the same record file, so they show in one list.
TEST(BrowserHost, ASecondLoadEndsTheFirstLibraryBeforeLoadingAgain) {
  LoadedHost loaded;
  ASSERT_TRUE(loaded.loaded);
  EXPECT_TRUE(loaded.host.Load(kLauncherInstance, L"/cache/cefcachegame", L"de", false));
  EXPECT_EQ(Names(loaded.Record()), (std::vector<std::string>{"CreateBrowserDllObj", "Init", "DestroyBrowserDll",
                                                              "CreateBrowserDllObj", "Init"}));
  loaded.host.Unload();
  EXPECT_FALSE(IsLoaded(loaded.installation.hostLibrary()));
}

// Nothing is placed, so Load fails and the host holds no object. Every call must then return its
// failure value or return at once, and RunLoop must not block.
TEST(BrowserHost, WithoutTheLibrarysObjectEveryOperationFailsOrDoesNothing) {
  kit::TempWorld world;
  Installation installation(world);
  BrowserHost host(installation.wideExeDir());
  ASSERT_FALSE(host.Load(kLauncherInstance, L"/cache", L"en", false));

  EXPECT_FALSE(host.OpenWebWnd(L"https://a/", 1, 1));
  EXPECT_FALSE(host.OpenPayWnd(L"https://a/", 1, 1));
  EXPECT_FALSE(host.OpenLoginWnd(L"https://a/", nullptr, nullptr));
  EXPECT_EQ(host.OpenLoginPage(L"https://a/", nullptr), nullptr);
  EXPECT_EQ(host.GetWnd(), nullptr);
  host.Navigate(1, L"https://a/");
  host.RunLoop();  // returns: there is no engine
  host.Shutdown();
}

// Each case calls one entry point and compares the record's last line, without its pid, with what
// the library must have got. The "ä" checks that a wide URL arrives intact.
TEST(BrowserHost, EveryUrlReachesTheLibraryAsGiven) {
  LoadedHost loaded;
  ASSERT_TRUE(loaded.loaded);
  BrowserHost& host = loaded.host;
  struct Case {
    const char* name;
    void (*open)(BrowserHost& host);
    json expected;
  } cases[] = {
      {"web window",
       [](BrowserHost& h) { EXPECT_TRUE(h.OpenWebWnd(L"https://web.example/ä?x=1", 1000, 600)); },
       {{"call", "OpenWebWnd"}, {"url", "https://web.example/ä?x=1"}, {"width", 1000}, {"height", 600}}},
      {"payment window",
       [](BrowserHost& h) { EXPECT_TRUE(h.OpenPayWnd(L"https://pay.example/o=7", 1024, 768)); },
       {{"call", "OpenPayWnd"}, {"url", "https://pay.example/o=7"}, {"width", 1024}, {"height", 768}}},
      {"login window",
       [](BrowserHost& h) { EXPECT_TRUE(h.OpenLoginWnd(L"https://store.example/login", {}, {})); },
       {{"call", "OpenLoginWnd"}, {"url", "https://store.example/login"}, {"opened", true}}},
      {"login page",
       [](BrowserHost& h) { EXPECT_NE(h.OpenLoginPage(L"file:///g/res/html/login.html", {}), nullptr); },
       {{"call", "OpenLoginPage"}, {"url", "file:///g/res/html/login.html"}}},
      {"navigation",
       [](BrowserHost& h) { h.Navigate(1, L"file:///g/res/html/login.html?lang=de"); },
       {{"call", "Navigate"}, {"target", 1}, {"url", "file:///g/res/html/login.html?lang=de"}}},
  };
  // The cases run in order on one host, so each case's call is the newest line of the record.
  for (const Case& c : cases) {
    c.open(host);
    EXPECT_EQ(LastLine(loaded.Record()), c.expected) << c.name;
  }
}

// GetWnd is null until a login page opens and then stays the first page's window. Later pages get
// windows of their own without replacing it.
TEST(BrowserHost, TheWindowIsTheFirstLoginPages) {
  LoadedHost loaded;
  ASSERT_TRUE(loaded.loaded);
  EXPECT_EQ(loaded.host.GetWnd(), nullptr);
  HWND first = loaded.host.OpenLoginPage(L"file:///a", {});
  HWND second = loaded.host.OpenLoginPage(L"file:///b", {});
  EXPECT_NE(first, second);
  EXPECT_EQ(loaded.host.GetWnd(), first);
}

TEST(BrowserHost, PageCommandsReachTheHandlerOnTheLoopsThreadAndTakeOneLaterReply) {
  // The script makes the login page send two commands once the loop runs, and makes the loop
  // return when it is idle rather than wait for Shutdown.
  LoadedHost loaded(R"({"loop": "untilIdle", "loginPage": [
      {"command": "getUserList", "arguments": "{\"max\":5}"}, {"command": "login", "arguments": "{\"u\":\"a\"}"}]})");
  ASSERT_TRUE(loaded.loaded);
  struct Received {
    std::string command;
    std::string arguments;
    std::thread::id thread;
  };
  std::vector<Received> received;
  std::vector<PageReply> replies;
  // The handler captures received and replies by reference. It answers "handled" only for login,
  // and it keeps each reply to call after the loop.
  loaded.host.OpenLoginPage(L"file:///g/res/html/login.html",
                            [&](const std::string& command, const std::string& arguments, PageReply reply) {
                              received.push_back({command, arguments, std::this_thread::get_id()});
                              replies.push_back(std::move(reply));
                              return command == "login";
                            });
  EXPECT_TRUE(received.empty()) << "commands come from the loop";

  loaded.host.RunLoop();
  // Both commands came during RunLoop, in the page's order.
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].command, "getUserList");
  EXPECT_EQ(received[0].arguments, "{\"max\":5}");
  EXPECT_EQ(received[1].command, "login");
  // Commands are delivered on the thread that called RunLoop, here the test's own.
  for (const Received& r : received) EXPECT_EQ(r.thread, std::this_thread::get_id());

  bool firstTaken = false;
  // The reply is called from another thread, after its command was handled. It is accepted once,
  // and a second call for the same command is refused.
  std::thread later([&] { firstTaken = replies[0]("[\"a\",\"b\"]"); });
  later.join();
  EXPECT_TRUE(firstTaken);
  EXPECT_FALSE(replies[0]("again"));

  std::vector<json> record = loaded.Record();
  // The PageCommand lines hold the handler's answers as it returned them: false for getUserList,
  // true for login.
  std::vector<json> commands = Lines(record, "PageCommand");
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0]["handled"], false);
  EXPECT_EQ(commands[1]["handled"], true);
  // Only replies[0] was called, twice, so both PageReply lines belong to getUserList. The first
  // was accepted with its text, and the second, "again", was refused.
  std::vector<json> answers = Lines(record, "PageReply");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0]["command"], "getUserList");
  EXPECT_EQ(answers[0]["reply"], "[\"a\",\"b\"]");
  EXPECT_EQ(answers[0]["accepted"], true);
  EXPECT_EQ(answers[1]["accepted"], false);
}

// The commands a scripted page sent, and the replies it was given to answer later.
struct ScriptedPageSeen {
  std::vector<std::string> commands;
  std::vector<PageReply> replies;
  // The handler captures this, so the struct must stay where it is and outlive the page. It
  // answers every command as handled.
  PageCommandHandler Handler() {
    return [this](const std::string& command, const std::string&, PageReply reply) {
      commands.push_back(command);
      replies.push_back(std::move(reply));
      return true;
    };
  }
};

// A page that waits for an answer sends nothing more until it came; one that needs a text in the
// answer goes on with the rest when it is there and with its other commands when it is not.
TEST(BrowserHost, APageWaitsForTheReplyAndGoesOnAsItSays) {
  struct Case {
    const char* name;
    std::string reply;
    std::vector<std::string> after;  // the commands sent once the reply came
  } cases[] = {
      {"the reply has the text", R"({"uuid":"u1"})", {"login", "status"}},
      {"the reply lacks it", R"({"status":201})", {"login", "close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // login waits for a reply containing "u1". With it, the page goes on to status, which itself
    // waits for a reply, and then to enter. Without it, the page sends its otherwise list, close,
    // in their place.
    LoadedHost loaded(R"({"loop": "untilIdle", "loginPage": [
        {"command": "login", "replyHas": "u1", "otherwise": [{"command": "close"}]},
        {"command": "status", "awaitReply": true}, {"command": "enter"}]})");
    ASSERT_TRUE(loaded.loaded);
    ScriptedPageSeen seen;
    loaded.host.OpenLoginPage(L"file:///g/login.html", seen.Handler());
    loaded.host.RunLoop();
    // The first loop ends idle with only login sent, because login is waiting for its reply.
    ASSERT_EQ(seen.commands, std::vector<std::string>{"login"}) << "the page went on before the reply";

    // The reply comes from another thread and must be accepted. The next RunLoop lets the page go
    // on.
    std::thread([&] { EXPECT_TRUE(seen.replies[0](c.reply)); }).join();
    loaded.host.RunLoop();
    EXPECT_EQ(seen.commands, c.after);
    // Only the case that reached status goes further; the close branch ends here.
    if (seen.commands.size() < 2 || seen.commands[1] != "status") continue;
    // A second reply to login must be refused and must not release status's wait.
    EXPECT_FALSE(seen.replies[0]("again")) << "a second reply moved the page on";
    loaded.host.RunLoop();
    EXPECT_EQ(seen.commands.size(), 2u) << "the page went on before the awaited reply";
    // Answering status releases enter.
    seen.replies[1]("{}");
    loaded.host.RunLoop();
    EXPECT_EQ(seen.commands, (std::vector<std::string>{"login", "status", "enter"}));
  }
}

// The launcher can own windows by the page's handle; a page it navigates sends its commands anew.
TEST(BrowserHost, APageIsAWindowAndANavigatedPageSendsItsCommandsAgain) {
  // The login page's first load sends "first". Each later load of target 1 runs reloadedPage,
  // which sends "again".
  LoadedHost loaded(R"({"loop": "untilIdle", "loginPage": [{"command": "first"}],
      "reloadedPage": [{"command": "again"}]})");
  ASSERT_TRUE(loaded.loaded);
  ScriptedPageSeen seen;
  HWND page = loaded.host.OpenLoginPage(L"file:///g/login.html", seen.Handler());
  // The page's handle is a real window, so it is given below as the owner of a new window.
  ASSERT_TRUE(IsWindow(page));
  WNDCLASSEXW ownedClass{};
  ownedClass.cbSize = sizeof ownedClass;
  ownedClass.lpfnWndProc = DefWindowProcW;
  ownedClass.lpszClassName = L"BrowserHostTestOwnedWindow";
  // The class stays registered for the process, so a failed second registration does not stop the
  // window from being created.
  RegisterClassExW(&ownedClass);
  HWND owned = CreateWindowExW(0, L"BrowserHostTestOwnedWindow", L"owned", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, page,
                               nullptr, nullptr, nullptr);
  EXPECT_NE(owned, nullptr) << "no window can be owned by the page";
  if (owned) DestroyWindow(owned);
  loaded.host.RunLoop();
  // Target 2 is not the login page, so loading it sends nothing to the login page's handler.
  loaded.host.Navigate(2, L"file:///g/other.html");
  loaded.host.RunLoop();
  EXPECT_EQ(seen.commands, std::vector<std::string>{"first"}) << "another target is no login page";
  // Two navigations before one loop run reload the page twice, so "again" comes twice.
  loaded.host.Navigate(1, L"file:///g/login.html?lang=de");
  loaded.host.Navigate(1, L"file:///g/login.html?lang=en");
  loaded.host.RunLoop();
  EXPECT_EQ(seen.commands, (std::vector<std::string>{"first", "again", "again"}));
  // The kept replies are dropped before Unload frees the library they came from.
  seen.replies.clear();  // the library's code
  loaded.host.Unload();
  EXPECT_FALSE(IsWindow(page)) << "the page outlived the host";
}

TEST(BrowserHost, TheLoginWindowDeliversItsCookieAndLoginValues) {
  // The script's login window sends a cookie, then two login results. The callbacks run in that
  // order during RunLoop.
  LoadedHost loaded(R"({"loop": "untilIdle", "loginWnd": [
      {"cookie": {"name": "session", "value": "c=1; path=/"}},
      {"login": {"code": 0, "text": "ok", "record": {"texts": ["a", "b", "user-77", "d"], "numbers": [3, -4]}}},
      {"login": {"code": 2, "text": "launcher"}}]})");
  ASSERT_TRUE(loaded.loaded);
  std::vector<std::string> steps;
  QLKITDLL::tag_userMsg delivered;
  ASSERT_TRUE(loaded.host.OpenLoginWnd(
      L"https://store.example/login",
      [&](const int& code, const std::string& text, const QLKITDLL::tag_userMsg& record) {
        steps.push_back("login " + std::to_string(code) + " " + text);
        // Only the code 0 result carries a record, so it alone is kept.
        if (code == 0) delivered = record;
        return true;
      },
      [&](const std::string& name, const std::string& value) {
        steps.push_back("cookie " + name + "=" + value);
        // The cookie callback answers false, and the record's Cookie line must show that answer
        // reaching the library.
        return false;
      }));
  loaded.host.RunLoop();

  EXPECT_EQ(steps, (std::vector<std::string>{"cookie session=c=1; path=/", "login 0 ok", "login 2 launcher"}));
  // The record's texts fill the fields checked here: the third text becomes user_id, the first
  // spare1 and the fourth spare3. A field without a text, such as spare9, stays empty. The numbers
  // fill spareNumber1 and spareNumber2.
  EXPECT_EQ(delivered.user_id, "user-77");
  EXPECT_EQ(delivered.spare1, "a");
  EXPECT_EQ(delivered.spare3, "d");
  EXPECT_EQ(delivered.spare9, "");
  EXPECT_EQ(delivered.spareNumber1, 3);
  EXPECT_EQ(delivered.spareNumber2, -4);
  EXPECT_EQ(Lines(loaded.Record(), "Cookie")[0]["result"], false);
}

// The library tells nothing of its login window: with its object, the holder asked it and says so.
TEST(BrowserHost, ALoginWindowThatCannotOpenCallsNothing) {
  // If the window had opened, the scripted login result would have called the callback. So calls
  // stays 0 only if it did not open.
  LoadedHost loaded(R"({"loop": "untilIdle", "loginWndOpens": false, "loginWnd": [{"login": {"code": 2}}]})");
  ASSERT_TRUE(loaded.loaded);
  int calls = 0;
  EXPECT_TRUE(loaded.host.OpenLoginWnd(
      L"https://store.example/login",
      [&](const int&, const std::string&, const QLKITDLL::tag_userMsg&) { return ++calls > 0; }, {}));
  loaded.host.RunLoop();
  EXPECT_EQ(calls, 0);
}

TEST(BrowserHost, TheLoopEndsOnShutdown) {
  struct Case {
    const char* name;
    bool fromHandler;  // else from another thread
  } cases[] = {{"from another thread", false}, {"from a page's handler", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Unlike the other scripts, this one has no "loop" member. The page's one command comes during
    // RunLoop, and the loop goes on until Shutdown.
    LoadedHost loaded(R"({"loginPage": [{"command": "exit"}]})");
    ASSERT_TRUE(loaded.loaded);
    loaded.host.OpenLoginPage(L"file:///g/login.html", [&](const std::string&, const std::string&, PageReply) {
      // The handler runs on the loop's thread, so this Shutdown comes from inside the loop and
      // must still end it.
      if (c.fromHandler) loaded.host.Shutdown();
      return true;
    });
    std::thread stopper;
    if (!c.fromHandler) {
      stopper = std::thread([&] {
        // Waits until the page's command is in the record, so that Shutdown comes while RunLoop
        // runs and not before it.
        kit::WaitUntil([&] { return !Lines(loaded.Record(), "PageCommand").empty(); });
        loaded.host.Shutdown();
      });
    }
    loaded.host.RunLoop();  // returns only through Shutdown: the script keeps the loop running
    if (stopper.joinable()) stopper.join();
    // The library writes LoopEnded when its loop ends, and it must be the newest line.
    EXPECT_EQ(Names(loaded.Record()).back(), "LoopEnded");
  }
}

// What the launcher's window sees while the engine's loop runs; its procedure ends the loop once
// both came.
struct LauncherWindowSeen {
  // Atomic because the stopper thread reads these while the window procedure, on the loop's
  // thread, sets them.
  std::atomic<bool> notice{false};
  std::atomic<bool> timer{false};
  BrowserHost* host = nullptr;
};
// Global because a window procedure gets no pointer to the test. It is set before the window
// exists and cleared after the window is destroyed.
LauncherWindowSeen* launcherWindowSeen = nullptr;
// WM_APP + 77 lies in the range applications use for their own messages, so no system message
// shares it.
constexpr UINT kLauncherNotice = WM_APP + 77;
constexpr UINT_PTR kLauncherTimer = 7;

// Shutdown is called once both the posted message and the timer have arrived, in either order. The
// timer is killed at its first tick, so it comes once.
LRESULT CALLBACK LauncherWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kLauncherNotice) launcherWindowSeen->notice = true;
  if (message == WM_TIMER && wParam == kLauncherTimer) {
    launcherWindowSeen->timer = true;
    KillTimer(hwnd, kLauncherTimer);
  }
  if (message == kLauncherNotice || message == WM_TIMER) {
    if (launcherWindowSeen->notice && launcherWindowSeen->timer) launcherWindowSeen->host->Shutdown();
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A top-level window created on the calling thread, so its messages go to that thread's queue,
// which RunLoop must dispatch.
HWND CreateLauncherWindow() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = LauncherWindowProc;
  windowClass.lpszClassName = L"BrowserModeLauncherWindow";
  RegisterClassExW(&windowClass);
  return CreateWindowExW(0, L"BrowserModeLauncherWindow", L"launcher", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                         nullptr, nullptr, nullptr);
}

// In browser mode the engine's loop is the process's message loop: the launcher's window gets
// what is posted to it and its timers while the loop runs, not after.
TEST(BrowserHost, TheLoopHandlesTheLaunchersWindowMessagesAndTimers) {
  LoadedHost loaded;
  ASSERT_TRUE(loaded.loaded);
  LauncherWindowSeen seen;
  seen.host = &loaded.host;
  launcherWindowSeen = &seen;
  HWND hwnd = CreateLauncherWindow();
  ASSERT_NE(hwnd, nullptr);
  // The message and the timer are set before RunLoop, so they wait in the thread's queue. Only a
  // loop that dispatches that queue hands them to the window.
  ASSERT_TRUE(PostMessageW(hwnd, kLauncherNotice, 0, 0));
  ASSERT_NE(SetTimer(hwnd, kLauncherTimer, 10, nullptr), 0u);
  // Ends a loop that never hands the window its messages.
  std::thread stopper([&] {
    // If 30 seconds pass without both, the stopper ends the loop so that the test fails on the
    // expectations below instead of hanging.
    if (!kit::WaitUntil([&] { return seen.notice && seen.timer; }, std::chrono::seconds(30))) loaded.host.Shutdown();
  });
  loaded.host.RunLoop();
  stopper.join();
  EXPECT_TRUE(seen.notice) << "the posted message came only after the loop";
  EXPECT_TRUE(seen.timer) << "the timer came only after the loop";
  DestroyWindow(hwnd);
  // Cleared so that no later call can reach the test's destroyed local.
  launcherWindowSeen = nullptr;
}

// WM_QUIT is queued on this thread before the loop starts, and the loop must take it as its end.
TEST(BrowserHost, TheThreadsQuitEndsTheLoop) {
  LoadedHost loaded;
  ASSERT_TRUE(loaded.loaded);
  PostQuitMessage(0);
  loaded.host.RunLoop();  // returns: the quit ends the thread's message loop
  EXPECT_EQ(Names(loaded.Record()).back(), "LoopEnded");
}

// No script is written, and no Shutdown comes from elsewhere, yet RunLoop must return. The record
// gives the whole order from Load through Unload.
TEST(BrowserHost, InAChildProcessOfTheEngineTheLoopReturnsAtOnce) {
  kit::TempWorld world;
  Installation installation(world);
  installation.Place(Placed::HostLibrary, installation.hostLibrary());
  BrowserHost host(installation.wideExeDir());
  EXPECT_TRUE(host.Load(kLauncherInstance, L"", L"", false));
  host.RunLoop();
  host.Shutdown();
  host.Unload();
  EXPECT_EQ(Names(installation.Record(installation.hostLibrary())),
            (std::vector<std::string>{"CreateBrowserDllObj", "Init", "RunLoop", "LoopEnded", "Shutdown",
                                      "DestroyBrowserDll"}));
}

// Runs in a placed copy of the test program. The process's single host must find
// browserSource/brwHostLib.dll beside that copy, and exit code 0 means Load succeeded.
KIT_CHILD_MODE(load_process_browser_host) {
  return BrowserHost::GetInstance().Load(GetModuleHandleW(nullptr), L"/cache", L"en", false) ? 0 : 1;
}

TEST(BrowserHost, TheProcessesHostLooksInBrowserSourceBesideTheExecutable) {
  kit::TempWorld world;
  Installation installation(world);
  installation.Place(Placed::HostLibrary, installation.hostLibrary());
  std::string program = installation.exeDir() + "launcher";
  kit::PlaceProgram(program);

  kit::ChildProcess child = kit::ChildProcess::Start(program, {"--kit-child=load_process_browser_host"});
  EXPECT_EQ(child.Wait(), 0);
  // One Init line in the installation's record shows that the copy beside the placed program was
  // the one loaded.
  EXPECT_EQ(Lines(installation.Record(installation.hostLibrary()), "Init").size(), 1u);
}

}  // namespace
}  // namespace GAMELAUNCHER
