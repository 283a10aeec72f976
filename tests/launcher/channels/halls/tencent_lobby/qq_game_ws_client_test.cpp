// The lobby's WebSocket client against real local servers; the test thread connects it and pumps
// its callbacks. The cases every hall client must pass are the TCP client's too.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "channels/halls/tencent_lobby/qq_game_ws_client.h"
#include "hall_link_cases.h"
#include "kit/local_websocket_server.h"

namespace GAMELAUNCHER {
namespace {

using namespace hall_link_test;

// Adapts QQGameWsClient to the AnyClient interface that the shared hall_link_test cases drive, so
// those cases can run unchanged against the WebSocket client; each override forwards straight to
// the wrapped client.
struct WsClient : AnyClient {
  explicit WsClient(InboxLoad limit) : client(limit) {}
  bool Connect(int port, Recorder& r) override {
    // The hall id is always "abc", and the local server's port is passed as a wide decimal string,
    // the same form the lobby's command line gives it.
    return client.Connect(L"abc", std::to_wstring(port), r.OnConnected(), r.OnMessage(), r.OnClosed());
  }
  bool Send(const std::string& text) override { return client.Send(text); }
  bool Close() override { return client.Close(); }
  InboxLoad inboxPeak() const override { return client.inboxPeak(); }
  QQGameWsClient client;
};

// Plays the hall side for the shared cases over one LocalWebSocketServer, turning the cases' hall
// steps into frames sent and read.
struct WsHall : AnyHall {
  std::unique_ptr<AnyClient> NewClient(InboxLoad limit) const override { return std::make_unique<WsClient>(limit); }
  // The manager reads 16 KiB at a time: the messages they complete (each frame has a header of at
  // least 2 bytes), one begun before among them, then the close.
  InboxLoad OneRead(std::size_t messageSize) const override {
    constexpr std::size_t kRead = 16384;
    // Entries bound: each message takes at least messageSize + 2 bytes, plus one message begun in
    // an earlier read and the close. Bytes bound: one read plus one message. For 100-byte
    // messages: 16384 / 102 = 160, so 162 entries and 16484 bytes.
    return {kRead / (messageSize + 2) + 2, kRead + messageSize};
  }
  int port() override { return server.port(); }
  bool Accept() override { return server.AcceptUpgrade(); }
  bool SendMessage(const std::string& text) override { return server.SendFrame(kit::kWsText, text); }
  // True only when a frame arrives, it is a text frame, and its payload is exactly the expected
  // text.
  bool ReceivedMessage(const std::string& text) override {
    auto frame = server.ReceiveFrame();
    return frame && frame->opcode == kit::kWsText && frame->payload == text;
  }
  // Expects the client's close frame first and echoes its payload back as the hall's close. Then
  // the TCP connection must end with nothing left unread, so any bytes the client sent after its
  // close make this fail.
  bool ClosedInOrder() override {
    auto frame = server.ReceiveFrame();
    if (!frame || frame->opcode != kit::kWsClose) return false;
    return server.SendFrame(kit::kWsClose, frame->payload) && server.tcp().WaitForClose() &&
           server.tcp().pending().empty();
  }
  kit::LocalTcpServer& tcp() override { return server.tcp(); }
  kit::LocalWebSocketServer server;
};

// Each shared case gets a fresh WsHall from this factory, so no server state carries from one case
// to the next.
const HallKind kWebSocketHall{"WebSocket client", [] { return std::make_unique<WsHall>(); }};

TEST_F(HallClientsTest, WebSocketLinkUsesTheHallPathAndTracesTheLink) {
  kit::LocalWebSocketServer server;
  QQGameWsClient client;
  ASSERT_TRUE(client.Connect(L"abc", std::to_wstring(server.port()), recorder.OnConnected(), recorder.OnMessage(),
                             recorder.OnClosed()));
  // The handshake is done by hand here, not with AcceptUpgrade, so the request's target and
  // headers can be checked before answering.
  auto request = server.AcceptRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->target, "/websocket/abc");
  EXPECT_EQ(request->Header("host"), "localhost:" + std::to_string(server.port()));
  // An empty result means the upgrade request passed every check UpgradeRequestProblem makes.
  EXPECT_EQ(kit::UpgradeRequestProblem(*request), "");
  ASSERT_TRUE(server.tcp().Send(kit::WebSocketAcceptAnswer(request->Header("sec-websocket-key"))));
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("connected"); }));
  ASSERT_TRUE(server.SendFrame(kit::kWsText, "hello"));
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("message"); }));
  // The connection is dropped without a WebSocket close frame, and the client must still report
  // "closed".
  server.tcp().CloseConnection();
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("closed"); }));

  EXPECT_EQ(recorder.Kinds(), (std::vector<std::string>{"connected", "message", "closed"}));
  // The connected callback carries the data "true".
  EXPECT_EQ(recorder.seen[0].data, "true");
  EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{"hello"}));
  // Every callback must run on the test thread, the thread that pumps them, never on the client's
  // own network thread.
  for (const auto& seen : recorder.seen) EXPECT_EQ(seen.thread, GetCurrentThreadId()) << seen.kind;
  // The whole trace is compared, so the connect line, the order of lines and their CRLF endings
  // all matter.
  EXPECT_EQ(DebugOutput(), "[gamews]connect: http://localhost:" + std::to_string(server.port()) +
                               "/websocket/abc\r\n"
                               "[qqgamews]连接成功\r\n"
                               "[qqgamews]received: hello\r\n"
                               "[qqgamews]连接断开\r\n");
}

// Both frames go out in a single TCP send, so the client must split messages on frame boundaries
// and not on reads.
TEST_F(HallClientsTest, TwoWebSocketFramesInOneSegmentAreTwoMessages) {
  kit::LocalWebSocketServer server;
  QQGameWsClient client;
  ASSERT_TRUE(client.Connect(L"abc", std::to_wstring(server.port()), recorder.OnConnected(), recorder.OnMessage(),
                             recorder.OnClosed()));
  ASSERT_TRUE(server.AcceptUpgrade());
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("connected"); }));
  ASSERT_TRUE(server.tcp().Send(kit::EncodeWebSocketFrame(kit::kWsText, "{\"a\":1}") +
                                kit::EncodeWebSocketFrame(kit::kWsText, "{\"b\":2}")));
  ASSERT_TRUE(PumpUntil([&] { return recorder.Messages().size() == 2; }));
  EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}"}));
}

// This case and the other shared ones below are the same cases the TCP client passes, run here
// with the WebSocket hall.
TEST_F(HallClientsTest, RefusedConnectionIsACloseWithoutConnect) {
  RefusedConnectionIsACloseWithoutConnect(kWebSocketHall);
}

TEST_F(HallClientsTest, CloseSendsWhatIsQueuedThenEndsTheLinkInOrder) {
  CloseSendsWhatIsQueuedThenEndsTheLinkInOrder(kWebSocketHall);
}

// An empty port gives no address to connect to, so Connect fails at once, and a Send after that
// failed Connect fails too.
TEST_F(HallClientsTest, ConnectRefusesAPortThatMakesNoAddress) {
  QQGameWsClient ws;
  EXPECT_FALSE(ws.Connect(L"abc", L"", recorder.OnConnected(), recorder.OnMessage(), recorder.OnClosed()));
  EXPECT_FALSE(ws.Send("x"));
}

TEST_F(HallClientsTest, SendsReachTheHallAsGiven) {
  kit::LocalWebSocketServer wsHall;
  QQGameWsClient ws;
  // Only the connected callback is given; the message and closed callbacks are null, and the
  // client must run without them.
  ASSERT_TRUE(ws.Connect(L"abc", std::to_wstring(wsHall.port()), recorder.OnConnected(), nullptr, nullptr));
  ASSERT_TRUE(wsHall.AcceptUpgrade());
  // The only callback set is "connected", so one recorded event means the link is up.
  ASSERT_TRUE(PumpUntil([&] { return recorder.seen.size() == 1; }));

  EXPECT_TRUE(ws.Send("{\"cmd\":\"登录\"}"));
  auto frame = wsHall.ReceiveFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->opcode, kit::kWsText);
  EXPECT_TRUE(frame->final);
  // RFC 6455 requires every frame from a client to be masked; the payload must still unmask to the
  // exact UTF-8 bytes sent.
  EXPECT_TRUE(frame->masked);
  EXPECT_EQ(frame->payload, "{\"cmd\":\"登录\"}");
}

TEST_F(HallClientsTest, DestroyedDuringTrafficNoCallbackRunsAfterwards) {
  DestroyedDuringTrafficNoCallbackRunsAfterwards(kWebSocketHall);
}

TEST_F(HallClientsTest, ClientDestroyedByItsOwnCallbackStopsCleanly) {
  ClientDestroyedByItsOwnCallbackStopsCleanly(kWebSocketHall);
}

TEST_F(HallClientsTest, AFloodLargerThanTheInboxIsHeldBackAndArrivesWhole) {
  AFloodLargerThanTheInboxIsHeldBackAndArrivesWhole(kWebSocketHall);
}

// The trace replaces the values of the session key and the token with ***, while the message
// callback still gets the received text unchanged.
TEST_F(HallClientsTest, SessionKeysAreMaskedInTheWebSocketTrace) {
  kit::LocalWebSocketServer server;
  QQGameWsClient client;
  ASSERT_TRUE(client.Connect(L"abc", std::to_wstring(server.port()), recorder.OnConnected(), recorder.OnMessage(),
                             recorder.OnClosed()));
  ASSERT_TRUE(server.AcceptUpgrade());
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("connected"); }));
  const std::string received = "{\"cmd\":\"login\",\"sessionKey\":\"S3SS10N\"}";
  ASSERT_TRUE(server.SendFrame(kit::kWsText, received));
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("message"); }));
  EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{received}));  // the callback gets it whole
  const std::string sent = "{\"cmd\":\"auth\",\"token\":\"T0K3N\"}";
  ASSERT_TRUE(client.Send(sent));
  // Waiting for the frame on the server makes sure the send, and its trace line, happened before
  // the trace is read.
  ASSERT_TRUE(server.ReceiveFrame());

  std::string trace = DebugOutput();
  EXPECT_NE(trace.find("[qqgamews]received: {\"cmd\":\"login\",\"sessionKey\":\"***\"}\r\n"), std::string::npos)
      << trace;
  // A frame of a short text: two header bytes and the four-byte mask before the text.
  std::string sentLine =
      "[qqgamews]Send(len=" + std::to_string(sent.size() + 6) + "): {\"cmd\":\"auth\",\"token\":\"***\"}\r\n";
  EXPECT_NE(trace.find(sentLine), std::string::npos) << trace;
  // Neither raw value may appear anywhere in the trace, not only on the lines checked above.
  EXPECT_EQ(trace.find("S3SS10N"), std::string::npos);
  EXPECT_EQ(trace.find("T0K3N"), std::string::npos);
}

}  // namespace
}  // namespace GAMELAUNCHER
