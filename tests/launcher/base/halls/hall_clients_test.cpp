// The TCP hall client against real local servers; the test thread connects it and pumps its
// callbacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/halls/game_ws_client.h"
#include "hall_link_cases.h"
#include "kit/local_tcp_server.h"

namespace GAMELAUNCHER {
namespace {

using namespace hall_link_test;

// Adapts GameWsClient to the shared AnyClient interface so the cases in hall_link_cases.h run
// against the TCP client: Connect passes an empty host and the port as text, and Send sends the
// whole text.
struct TcpClient : AnyClient {
  explicit TcpClient(InboxLoad limit) : client(limit) {}
  bool Connect(int port, Recorder& r) override {
    return client.Connect(L"", std::to_wstring(port), r.OnConnected(), r.OnMessage(), r.OnClosed());
  }
  bool Send(const std::string& text) override { return client.Send(text, static_cast<unsigned>(text.size())); }
  bool Close() override { return client.Close(); }
  InboxLoad inboxPeak() const override { return client.inboxPeak(); }
  GameWsClient client;
};

// The server side of those cases, a kit::LocalTcpServer whose messages are compared as raw bytes
// of the given size.
struct TcpHall : AnyHall {
  std::unique_ptr<AnyClient> NewClient(InboxLoad limit) const override { return std::make_unique<TcpClient>(limit); }
  // A read fills at most the receive buffer; then the close.
  InboxLoad OneRead(std::size_t) const override { return {2, GameWsClient::kReceiveCapacity}; }
  int port() override { return server.port(); }
  bool Accept() override { return server.Accept(); }
  bool SendMessage(const std::string& text) override { return server.Send(text); }
  bool ReceivedMessage(const std::string& text) override { return server.Receive(text.size()) == text; }
  // Closed in order means the close arrived and no sent bytes were left pending behind it.
  bool ClosedInOrder() override { return server.WaitForClose() && server.pending().empty(); }
  kit::LocalTcpServer& tcp() override { return server; }
  kit::LocalTcpServer server;
};

// The hall kind handed to each shared case below.
const HallKind kTcpHall{"TCP client", [] { return std::make_unique<TcpHall>(); }};

TEST_F(HallClientsTest, TcpLinkReportsConnectMessagesAndCloseOnTheConnectingThread) {
  LogToDebugOutput log;
  kit::LocalTcpServer server;
  GameWsClient client;
  ASSERT_TRUE(client.Connect(L"", std::to_wstring(server.port()), recorder.OnConnected(), recorder.OnMessage(),
                             recorder.OnClosed()));
  ASSERT_TRUE(server.Accept());
  // The connected callback is waited for before the server sends, so the recorded order is fixed.
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("connected"); }));
  ASSERT_TRUE(server.Send("{\"cmd\":1}"));
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("message"); }));
  server.CloseConnection();
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("closed"); }));

  EXPECT_EQ(recorder.Kinds(), (std::vector<std::string>{"connected", "message", "closed"}));
  // The connected callback reports "true" as its data.
  EXPECT_EQ(recorder.seen[0].data, "true");
  EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{"{\"cmd\":1}"}));
  // Every callback ran on this thread, which connected the client and pumps it.
  for (const auto& seen : recorder.seen) EXPECT_EQ(seen.thread, GetCurrentThreadId()) << seen.kind;
  // The connect line is the only debug output written during the whole link.
  EXPECT_EQ(DebugOutput(), "[handle_event] tcp connect success. ");
}

TEST_F(HallClientsTest, TwoTcpTextsInOneSegmentAllArrive) {
  kit::LocalTcpServer server;
  GameWsClient client;
  ASSERT_TRUE(client.Connect(L"", std::to_wstring(server.port()), recorder.OnConnected(), recorder.OnMessage(),
                             recorder.OnClosed()));
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("connected"); }));
  // Two JSON texts back to back in one send, with no separator between them.
  const std::string both = "{\"a\":1}{\"b\":2}";
  ASSERT_TRUE(server.Send(both));
  // One read or two, the client neither splits nor joins nor drops.
  ASSERT_TRUE(PumpUntil([&] { return recorder.AllMessageBytes().size() >= both.size(); }));
  EXPECT_EQ(recorder.AllMessageBytes(), both);
}

// This and the shared cases below run the same checks as for any hall, here with the TCP hall.
TEST_F(HallClientsTest, RefusedConnectionIsACloseWithoutConnect) { RefusedConnectionIsACloseWithoutConnect(kTcpHall); }

TEST_F(HallClientsTest, CloseSendsWhatIsQueuedThenEndsTheLinkInOrder) {
  CloseSendsWhatIsQueuedThenEndsTheLinkInOrder(kTcpHall);
}

TEST_F(HallClientsTest, ConnectRefusesAPortThatMakesNoAddressAndASecondConnect) {
  kit::LocalTcpServer server;
  GameWsClient tcp;
  auto port = std::to_wstring(server.port());
  // A port text that gives no address fails Connect at once, and the client stays unconnected, so
  // Send fails too.
  EXPECT_FALSE(tcp.Connect(L"", L"not a port", recorder.OnConnected(), recorder.OnMessage(), recorder.OnClosed()));
  EXPECT_FALSE(tcp.Send("x", 1));

  ASSERT_TRUE(tcp.Connect(L"", port, recorder.OnConnected(), recorder.OnMessage(), recorder.OnClosed()));
  // A second Connect while one is open is refused, and the recorder sees only one "connected".
  EXPECT_FALSE(tcp.Connect(L"", port, recorder.OnConnected(), recorder.OnMessage(), recorder.OnClosed()));
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("connected"); }));
  EXPECT_EQ(recorder.Kinds(), (std::vector<std::string>{"connected"}));
  // The refused second attempt left no connection behind.
  EXPECT_FALSE(server.Accept(milliseconds(200)));
}

TEST_F(HallClientsTest, SendsReachTheHallAsGiven) {
  kit::LocalTcpServer tcpHall;
  GameWsClient tcp;
  ASSERT_TRUE(tcp.Connect(L"", std::to_wstring(tcpHall.port()), recorder.OnConnected(), nullptr, nullptr));
  ASSERT_TRUE(tcpHall.Accept());
  // Only the connected callback was given, so one seen entry means the link is up.
  ASSERT_TRUE(PumpUntil([&] { return recorder.seen.size() == 1; }));

  // A 12-byte header with zero bytes, then a body of which only part is to go.
  const std::string packet("\x0c\x00\x00\x00\x01\x00\x00\x00\x05\x00\x00\x00{\"a\":1}tail", 23);
  EXPECT_TRUE(tcp.Send(packet, 19));
  EXPECT_EQ(tcpHall.Receive(19), packet.substr(0, 19));
  EXPECT_TRUE(tcp.Send("abc", 100));  // a length past the end sends what there is
  EXPECT_EQ(tcpHall.Receive(3), "abc");
}

TEST_F(HallClientsTest, WithoutAMessageCallbackDataIsStillConsumed) {
  kit::LocalTcpServer server;
  GameWsClient client;
  ASSERT_TRUE(
      client.Connect(L"", std::to_wstring(server.port()), recorder.OnConnected(), nullptr, recorder.OnClosed()));
  ASSERT_TRUE(server.Accept());
  // Several receive buffers' worth: a client that left it unread would stop reading and never
  // see the close behind it.
  ASSERT_TRUE(server.Send(std::string(4 * GameWsClient::kReceiveCapacity, 'x')));
  server.CloseConnection();
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("closed"); }));
  // No "message" kind appears, since no message callback was given.
  EXPECT_EQ(recorder.Kinds(), (std::vector<std::string>{"connected", "closed"}));
}

TEST_F(HallClientsTest, DestroyedDuringTrafficNoCallbackRunsAfterwards) {
  DestroyedDuringTrafficNoCallbackRunsAfterwards(kTcpHall);
}

TEST_F(HallClientsTest, ClientDestroyedByItsOwnCallbackStopsCleanly) {
  ClientDestroyedByItsOwnCallbackStopsCleanly(kTcpHall);
}

TEST_F(HallClientsTest, AFloodLargerThanTheInboxIsHeldBackAndArrivesWhole) {
  AFloodLargerThanTheInboxIsHeldBackAndArrivesWhole(kTcpHall);
}

}  // namespace
}  // namespace GAMELAUNCHER
