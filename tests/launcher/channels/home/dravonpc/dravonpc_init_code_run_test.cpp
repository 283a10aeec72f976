// Whole runs of channel 3604 whose hall refuses the link's init with a code that is not 0 but fits
// no integer, or a decimal text that is not 0: the launcher logs the refusal and never asks for the
// ticket; the game starts all the same, and its close ends the run with 0.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "kit/channel_run.h"
#include "kit/tcp_hall_process.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

using Json = nlohmann::json;

TEST(DravonPcInitCodeRun, ACodeOtherThanZeroRefusesTheInitWhateverItsSize) {
  struct CodeCase {
    const char* name;
    Json code;
    const char* logged;
  };
  const CodeCase cases[] = {
      {"a real past every integer", 1e19, "1e+19"},
      {"the largest unsigned 64-bit integer", 18446744073709551615ULL, "18446744073709551615"},
      {"a decimal text past int", "99999999999", "\"99999999999\""},
      {"a negative decimal text", "-1", "\"-1\""},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelRunSetup setup;
    setup.opId = "3604";
    setup.windowVisible = false;
    kit::ChannelRun run(setup);
    // A hall that refuses gives no key: the link stays plain.
    const Json answer = {{"msg_id", 1}, {"error_code", c.code}};
    const Json rules = Json::array(
        {{{"on", "message"}, {"match", {{"msg_id", 1}}}, {"steps", Json::array({{{"send", answer}}})}}});
    kit::TcpHallProcess hall(kit::TcpHallProcess::Program("dravonpc"), run.installation.world.root(),
                             Json{{"rules", rules}}.dump());
    run.InstallGame({{"stay_open", true}, {"on_close", Json::array({{{"cmd", 409}}})}});
    kit::ChildProcess launcher = run.StartLauncher({"port=" + std::to_string(hall.port())});

    const std::string refusal = std::string("Error: Init game failed code: ") + c.logged;
    EXPECT_TRUE(kit::WaitUntil([&] { return run.installation.LogContains(refusal); }, std::chrono::seconds(60)))
        << "the init answer was taken";
    // The game started all the same; its close ends the run.
    HWND game = nullptr;
    ASSERT_TRUE(kit::WaitUntil([&] { return (game = FindWindowW(L"DvDemoGameWindow", nullptr)) != nullptr; },
                               std::chrono::seconds(60)));
    PostMessageW(game, WM_CLOSE, 0, 0);
    EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);
    // Everything the launcher sent is in the hall's log once it saw the link end.
    ASSERT_TRUE(hall.WaitFor([](const Json& e) { return e.value("event", "") == "end"; }));
    EXPECT_FALSE(hall.FirstMessage({{"msg_id", 2}})) << "the ticket was asked for";
    // The next case looks for its own game's window.
    EXPECT_TRUE(kit::WaitUntil([&] { return !IsWindow(game); }, std::chrono::seconds(30)));
  }
}

}  // namespace
