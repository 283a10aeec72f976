// dvLauncher for the Epic channel (3747) as a real process: the Epic Games launcher may start it
// with any arguments, and it behaves as without them: the channel starts, its window starts the
// program (report 80002, "start program"), Alt+F4 changes nothing, and the run ends when the
// window is closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/installation.h"
#include "kit/services_process.h"
#include "kit/wait.h"
#include "program_start_reports.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// What the shell sees of an exit code no step wrote (999).
constexpr int kUnsetExitCode = 999 & 0xFF;

TEST(EpicRun, ArgumentsChangeNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"no arguments", {}},
      {"the Epic launcher's own",
       {"-AUTH_LOGIN=unused", "-AUTH_PASSWORD=0123abcd", "-AUTH_TYPE=exchangecode", "-epicapp=dvgame", "-epicenv=Prod",
        "-EpicPortal"}},
      {"keys of other channels", {"user_id=7", "token=abc", "/viewer_id=1"}},
      {"an empty and a quoted one", {"", "\"a b\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::Installation installation;
    const kit::ServicesProcess& services = installation.StartServices(
        R"({"routes":[{"method":"POST","path":"/collect","replies":[{"body":"{\"code\":0}"}]}]})");
    installation.WriteInitData(R"({"op_id":"3747","game_id":"408","exe_name":"game.exe","collect_url":")" +
                               services.url("/collect") + R"(","update_url":")" + services.url("/api") + R"("})");
    installation.WriteCustomData("{}");

    kit::ChildProcess launcher = installation.Start(c.args);
    HWND window = nullptr;
    ASSERT_TRUE(kit::WaitUntil([&] { return (window = FindWindowW(L"EpicLauncherWndClass", nullptr)) != nullptr; }));
    ASSERT_TRUE(kit::WaitUntil([&] { return !ProgramStartReports(services).empty(); }));
    // Alt+F4: handled once the send returns, and the launcher runs on.
    SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(launcher.running());
    PostMessageW(window, WM_CLOSE, 0, 0);

    EXPECT_EQ(launcher.Wait(), kUnsetExitCode);
    EXPECT_TRUE(installation.LogContains("[epic channel] on action."));
    EXPECT_FALSE(installation.LogContains("handle args failed"));
    EXPECT_FALSE(installation.LogContains("[laun app] call exit app (1,1)")) << "nothing asked for the exit";
    EXPECT_EQ(ProgramStartReports(services), std::vector<std::string>{"start program|0|success"});
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
