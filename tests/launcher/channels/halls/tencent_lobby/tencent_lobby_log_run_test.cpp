// Whole runs of channel 3127 that test the launcher log against what the lobby and its command
// line hand it: a flood of lobby messages leaves the log under its (shortened) size limit with the
// newest lines kept, a line end inside the lobby's id cannot forge a log line, and keys the lobby
// misspelt, or a secret inside its id, reach no file in the clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/channel_run.h"
#include "kit/qq_lobby_process.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

using Json = nlohmann::json;

constexpr std::uintmax_t kShortLogLimit = 64 * 1024;
constexpr int kFloodMessages = 1000;

kit::ChannelRunSetup LobbyRunSetup() {
  kit::ChannelRunSetup setup;
  setup.opId = "3127";
  setup.gameScript = {{"title", "Lobby game"}, {"stay_open", true}, {"on_close", Json::array({{{"cmd", 409}}})}};
  return setup;
}

std::vector<std::string> LobbyArgs(const std::string& id, int port) {
  return {"id=" + id, "key=lobby-key-2c4e", "port=" + std::to_string(port), "pfkey=pf-key-8d1b"};
}

std::string FloodMessage(int number) {
  return Json{{"cmd", "note"}, {"n", number}, {"pad", std::string(200, 'p')}}.dump();
}

TEST(TencentLobbyLogRun, AFloodOfLobbyMessagesLeavesTheLogUnderItsLimitWithTheNewestLines) {
  kit::ChannelRun run(LobbyRunSetup());
  run.installation.world.SetEnv("DV_LOG_SIZE_LIMIT", std::to_string(kShortLogLimit));
  kit::QqLobbyProcess lobby(run.installation.world.root(), kit::LobbyScriptClosingOnGameExit());
  kit::ChildProcess launcher = run.StartLauncher(LobbyArgs("7", lobby.port()));
  ASSERT_TRUE(kit::WaitUntil([&] { return run.installation.LogContains("[playhost] game start success."); },
                             std::chrono::seconds(60)))
      << "the game did not start";

  Json flood = Json::array();
  for (int i = 0; i < kFloodMessages; ++i) flood.push_back({{"send", FloodMessage(i)}});
  lobby.SetScript(kit::LobbyScriptClosingOnGameExit(flood));
  const std::string newest = "\"n\":" + std::to_string(kFloodMessages - 1) + ",";
  EXPECT_TRUE(kit::WaitUntil([&] { return run.installation.LogContains(newest); }, std::chrono::seconds(90)))
      << "the last lobby message was not logged";
  PostMessageW(FindWindowW(L"DvDemoGameWindow", nullptr), WM_CLOSE, 0, 0);
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);

  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(run.installation.Path("log"))) {
    files.push_back(entry.path().filename().string());
    EXPECT_LE(entry.file_size(), kShortLogLimit) << entry.path();
  }
  ASSERT_EQ(files.size(), 2u) << "one log file and one previous file";
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files[0] + ".1", files[1]);
  EXPECT_TRUE(run.installation.LogContains(newest));
  EXPECT_TRUE(run.installation.LogContains("--------------- END ------------"));
  EXPECT_FALSE(run.installation.LogContains("\"n\":0,")) << "the oldest lines were kept";
}

// The lobby starts the launcher with an id holding CR LF and a forged line (and a port that makes
// no address, so the start ends there): its log line shows the line end escaped.
TEST(TencentLobbyLogRun, ALineEndInTheLobbyIdIsEscapedInTheLog) {
  kit::ChannelRun run(LobbyRunSetup());
  const std::string forged = "12-15 00:00:00: [tencent hall] connect success. ";
  EXPECT_EQ(run.RunLauncher(LobbyArgs("7\r\n" + forged, 0)), 151);

  const std::vector<std::string> lines = run.installation.LogLines();
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(forged, 0) == 0; }))
      << "the id forged a line of its own";
  EXPECT_TRUE(run.installation.LogContains("id=7\\r\\n" + forged)) << "the id was not logged escaped";
}

// Keys spelt as the lobby was seen to spell them, on a line whose port makes no address so that
// the start ends at it: no file the run leaves (its log, its debugger output) shows a key.
TEST(TencentLobbyLogRun, AMisspeltKeyReachesNoFileInTheClear) {
  struct KeyCase {
    const char* name;
    std::vector<std::string> keyEntries;
    const char* key;
  };
  const KeyCase cases[] = {
      {"the key after its entry's separator", {"key=", "lobby-next-4d2e", "pfkey=P"}, "lobby-next-4d2e"},
      {"= alone", {"key", "=", "lobby-alone-8a31", "pfkey=P"}, "lobby-alone-8a31"},
      {"a name in capitals and : alone", {"key=K", "PFKEY", ":", "pf-alone-27c9"}, "pf-alone-27c9"},
      {"percent-encoded", {"k%65y=lobby-pct-b05f", "pfkey=P"}, "lobby-pct-b05f"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelRun run(LobbyRunSetup());
    run.KeepDebugOutput();
    std::vector<std::string> args = {"id=7", "port=0"};
    args.insert(args.end(), c.keyEntries.begin(), c.keyEntries.end());
    EXPECT_EQ(run.RunLauncher(args), 151);
    EXPECT_TRUE(run.installation.LogContains("[tencent lobby channel] handle args:")) << "no line to search";
    EXPECT_EQ(run.SecretsInWorld({c.key}), std::vector<std::string>());
  }
}

// A lobby id holding a secret's item, as a lobby passing on an address might write it: the lobby
// (in the link's address) and the game get the id whole, the launcher's own files (its log, its
// debugger output) never show the secret.
TEST(TencentLobbyLogRun, ASecretInsideTheLobbyIdReachesNoFileInTheClear) {
  constexpr char kIdToken[] = "lobby-id-token-5e1f";
  kit::ChannelRunSetup setup = LobbyRunSetup();
  setup.gameScript = {{"title", "Lobby game"}, {"commands", Json::array({{{"cmd", 409}}})}};
  kit::ChannelRun run(setup);
  run.KeepDebugOutput();
  kit::QqLobbyProcess lobby(run.installation.world.root(), kit::LobbyScriptClosingOnGameExit());

  EXPECT_EQ(run.RunLauncher(LobbyArgs(std::string("7?token=") + kIdToken, lobby.port())), 0);

  EXPECT_TRUE(run.installation.LogContains("[tencent hall] start connect")) << "no link was started";
  EXPECT_EQ(run.SecretsInLogs({kIdToken}, {run.installation.world.Path("debug_output")}), std::vector<std::string>());
}

}  // namespace
