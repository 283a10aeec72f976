// Whole runs of channel 3127 whose lobby link ends on the lobby's breach of the WebSocket rules,
// while the game runs: the launcher tells the lobby why (or, to a lobby that pings without reading,
// hangs up), the game plays on, and once it closes the launcher ends with its own exit code. Under
// the sanitizers the end of the link's thread must leave nothing behind that would change it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "kit/channel_run.h"
#include "kit/local_websocket_server.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

using Json = nlohmann::json;

constexpr std::uint16_t kNoCloseFrame = 0;

struct LobbyFault {
  const char* name;
  std::string bytes;         // what the lobby sends once the game runs
  std::uint16_t answerCode;  // the launcher's close code; kNoCloseFrame: it hangs up

  friend void PrintTo(const LobbyFault& fault, std::ostream* out) { *out << fault.name; }
};

std::string MaskedTextFrame() {
  const std::string header = kit::EncodeWebSocketHeader(0x80 | kit::kWsText, 2, true);
  return header + std::string("\x01\x02\x03\x04", 4) + std::string("\x68\x6b", 2);
}

// Pings the launcher must answer, more than it may queue for a lobby that does not read.
std::string PingBurst() {
  const std::string ping = kit::EncodeWebSocketFrame(kit::kWsPing, std::string(125, 'p'));
  std::string burst;
  for (int i = 0; i < 1000; ++i) burst += ping;
  return burst;
}

const LobbyFault kLobbyFaults[] = {
    {"TooLarge", kit::EncodeWebSocketHeader(0x80 | kit::kWsText, 64 * 1024 * 1024), 1009},
    {"MessageInsideAFragmentedOne",
     kit::EncodeWebSocketFrame(kit::kWsText, "{\"cmd\":", false) + kit::EncodeWebSocketFrame(kit::kWsText, "{}"), 1002},
    {"PingFlood", PingBurst(), kNoCloseFrame},
    {"TextNotUtf8", kit::EncodeWebSocketFrame(kit::kWsText, "\xC3\x28"), 1007},
    {"MaskedFrame", MaskedTextFrame(), 1002},
    {"CloseOfOneByte", kit::EncodeWebSocketFrame(kit::kWsClose, "\x03"), 1002},
    {"CloseWithAReservedCode", kit::EncodeWebSocketFrame(kit::kWsClose, kit::WebSocketClosePayload(1005)), 1002},
};

// The most ping bursts sent to a launcher that keeps reading: about 64 MB, well past what its send
// queue and both sockets' buffers hold.
constexpr int kPingBursts = 500;

class TencentLobbyFaultRun : public testing::TestWithParam<LobbyFault> {};

std::optional<std::uint16_t> LaunchersCloseCode(kit::LocalWebSocketServer& lobby) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    const std::optional<kit::WebSocketFrame> frame = lobby.ReceiveFrame(left);
    if (!frame) return std::nullopt;
    if (frame->opcode != kit::kWsClose) continue;
    if (frame->payload.size() < 2) return std::uint16_t{0};
    return static_cast<std::uint16_t>(static_cast<unsigned char>(frame->payload[0]) << 8 |
                                      static_cast<unsigned char>(frame->payload[1]));
  }
  return std::nullopt;
}

TEST_P(TencentLobbyFaultRun, TheGamePlaysOnAndTheLauncherEndsWithItsOwnCode) {
  const LobbyFault& fault = GetParam();
  kit::ChannelRunSetup setup;
  setup.opId = "3127";
  setup.gameScript = {{"title", "Lobby game"},
                      {"stay_open", true},
                      {"commands", Json::array({{{"cmd", 257}, {"code", 0}}})},
                      {"on_close", Json::array({{{"cmd", 409}}})}};
  kit::ChannelRun run(setup);
  kit::LocalWebSocketServer lobby;
  kit::ChildProcess launcher =
      run.StartLauncher({"id=7", "key=lobby-key", "port=" + std::to_string(lobby.port()), "pfkey=pf-key"});

  ASSERT_TRUE(lobby.AcceptUpgrade(std::chrono::seconds(60))) << "the launcher never linked to the lobby";
  HWND game = nullptr;
  ASSERT_TRUE(kit::WaitUntil([&] { return (game = FindWindowW(L"DvDemoGameWindow", nullptr)) != nullptr; },
                             std::chrono::seconds(60)))
      << "the game did not start";

  if (fault.answerCode == kNoCloseFrame) {
    for (int burst = 0; burst < kPingBursts && lobby.tcp().Send(fault.bytes); ++burst) {
    }
    EXPECT_TRUE(lobby.tcp().WaitForClose(std::chrono::seconds(30))) << "the launcher kept the link";
  } else {
    ASSERT_TRUE(lobby.tcp().Send(fault.bytes));
    EXPECT_EQ(LaunchersCloseCode(lobby), fault.answerCode);
  }
  ASSERT_TRUE(kit::WaitUntil([&] { return run.installation.LogContains("[tencent hall] connect broken."); }));
  EXPECT_TRUE(IsWindow(game)) << "the game went with the link";

  PostMessageW(game, WM_CLOSE, 0, 0);
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, TencentLobbyFaultRun, testing::ValuesIn(kLobbyFaults),
                         [](const testing::TestParamInfo<LobbyFault>& fault) { return std::string(fault.param.name); });

}  // namespace
