/*
 * Tests the hallnet client's WebSocket close handshake against a local server, with either side
 * starting it. One side sends a close frame, and the test checks the client's masked answer and
 * that later sends return 0. It also checks which messages still reach the recorder and the final
 * Close status. Stalled handshakes end at the close timeout, and a close before the upgrade answer
 * just drops the connection.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hallnet/manager.h"
#include "hallnet_fixture.h"
#include "kit/local_websocket_server.h"
#include "kit/wait.h"

namespace {

using hallnet::Event;
using hallnet::Opcode;
using hallnet::Status;
using hallnet_test::WebSocketSession;

// Reads the next frame from the client and keeps it only if it is a close frame; a missing frame
// comes back empty as well.
std::optional<kit::WebSocketFrame> ReceiveClose(kit::LocalWebSocketServer& server) {
  auto frame = server.ReceiveFrame();
  if (frame && frame->opcode != kit::kWsClose) return std::nullopt;
  return frame;
}

TEST(WebSocketClose, ClientStartsTheHandshake) {
  WebSocketSession s;
  ASSERT_NO_FATAL_FAILURE(s.Open());
  // close() takes effect locally at once: the socket reports not open and sends are refused before
  // the server has answered.
  ASSERT_TRUE(s.client().close(s.id));
  EXPECT_FALSE(s.client().isWebSocketOpen(s.id));
  EXPECT_EQ(s.client().sendWebSocket(s.id, Opcode::Text, "after close"), 0u);
  auto close = ReceiveClose(s.server);
  ASSERT_TRUE(close);
  EXPECT_TRUE(close->masked);
  EXPECT_EQ(close->payload, kit::WebSocketClosePayload(1000));
  // What the server sent before its answer still arrives.
  ASSERT_TRUE(s.server.SendFrame(kit::kWsText, "goodbye"));
  ASSERT_TRUE(s.server.SendFrame(kit::kWsClose, kit::WebSocketClosePayload(1000)));
  // The server's close followed by a hang-up ends as Closed, and the text frame it sent first is
  // still delivered.
  s.server.tcp().CloseConnection();
  auto closed = s.recorder.WaitFor(Event::Close);
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->status, Status::Closed);
  EXPECT_EQ(s.recorder.Data(Event::WsMessage), (std::vector<std::string>{"goodbye"}));
}

TEST(WebSocketClose, ServerStartsTheHandshake) {
  WebSocketSession s;
  ASSERT_NO_FATAL_FAILURE(s.Open());
  // Nothing after the server's close frame counts.
  ASSERT_TRUE(
      s.server.tcp().Send(kit::EncodeWebSocketFrame(kit::kWsClose, kit::WebSocketClosePayload(1001, "going away")) +
                          kit::EncodeWebSocketFrame(kit::kWsText, "ignored")));
  auto answer = ReceiveClose(s.server);
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->masked);
  // The answer echoes the code 1001 but drops the "going away" reason.
  EXPECT_EQ(answer->payload, kit::WebSocketClosePayload(1001));
  EXPECT_FALSE(s.client().isWebSocketOpen(s.id));
  EXPECT_EQ(s.client().sendWebSocket(s.id, Opcode::Text, "after close"), 0u);
  s.server.tcp().CloseConnection();
  auto closed = s.recorder.WaitFor(Event::Close);
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->status, Status::Closed);
  EXPECT_TRUE(s.recorder.Data(Event::WsMessage).empty());
}

TEST(WebSocketClose, EveryValidCodeIsAnsweredWithItself) {
  // The edges of the ranges a server may send; the reason is dropped from the answer.
  for (std::uint16_t code : {1000, 1003, 1007, 1011, 1014, 3000, 4999}) {
    SCOPED_TRACE(code);
    // Each code gets its own session, so one exchange can't affect the next.
    WebSocketSession s;
    ASSERT_NO_FATAL_FAILURE(s.Open());
    ASSERT_TRUE(s.server.SendFrame(kit::kWsClose, kit::WebSocketClosePayload(code, "bient\xC3\xB4t")));
    auto answer = ReceiveClose(s.server);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->payload, kit::WebSocketClosePayload(code));
  }
}

// A close frame with no payload carries no code, and the answer must carry none either rather than
// inventing one.
TEST(WebSocketClose, EmptyCloseFrameIsAnsweredEmpty) {
  WebSocketSession s;
  ASSERT_NO_FATAL_FAILURE(s.Open());
  ASSERT_TRUE(s.server.SendFrame(kit::kWsClose, ""));
  auto answer = ReceiveClose(s.server);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->payload, "");
}

// The close timeout is 200 ms. With no answer the result is TimedOut, and with an answer but the
// TCP connection kept open it is Closed. In both cases the client itself drops TCP.
TEST(WebSocketClose, HandshakesThatStallEndAtTheCloseTimeout) {
  struct Case {
    const char* name;
    bool serverAnswers;
    Status status;
  } cases[] = {
      {"server never answers the close", false, Status::TimedOut},
      {"server answers but keeps the connection", true, Status::Closed},
  };
  hallnet::Limits limits;
  limits.closeTimeout = std::chrono::milliseconds(200);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WebSocketSession s;
    ASSERT_NO_FATAL_FAILURE(s.Open(limits));
    ASSERT_TRUE(s.client().close(s.id));
    ASSERT_TRUE(ReceiveClose(s.server));
    if (c.serverAnswers) {
      ASSERT_TRUE(s.server.SendFrame(kit::kWsClose, kit::WebSocketClosePayload(1000)));
    }
    auto closed = s.recorder.WaitFor(Event::Close);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->status, c.status);
    EXPECT_TRUE(s.server.tcp().WaitForClose());
  }
}

// Closing while the upgrade request is still unanswered records only Connect and Close, never
// WsOpen, and the status is Closed rather than a failure.
TEST(WebSocketClose, ClosingBeforeTheAnswerDropsTheConnection) {
  kit::LocalWebSocketServer server;
  hallnet_test::Recorder recorder;
  hallnet_test::PolledManager manager;
  auto id = manager.ConnectWebSocket(server.Url(), recorder);
  ASSERT_TRUE(server.AcceptRequest());
  ASSERT_TRUE(manager->close(id));
  auto closed = recorder.WaitFor(Event::Close);
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->status, Status::Closed);
  EXPECT_TRUE(server.tcp().WaitForClose());
  EXPECT_EQ(recorder.events(), (std::vector<Event>{Event::Connect, Event::Close}));
}

}  // namespace
