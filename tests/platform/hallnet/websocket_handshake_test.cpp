/*
 * Tests the hallnet client's WebSocket opening handshake against a local server that reads the
 * upgrade request and writes whatever answer a case wants. The request must be a valid upgrade for
 * the URL's path and host, and the socket opens only after a correct 101 answer. Any malformed
 * answer, hang-up or silence ends in a single Close event whose status tells which it was. Bytes
 * right after the answer must still be framed correctly, even when they arrive one per segment.
 * The connection takes WebSocket sends only once it is open.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hallnet/manager.h"
#include "hallnet_fixture.h"
#include "kit/local_websocket_server.h"
#include "kit/wait.h"

namespace {

using hallnet::Event;
using hallnet::Status;
using hallnet_test::PolledManager;
using hallnet_test::Recorder;

// Pins kit::WebSocketAccept to a fixed key and its known answer, so the tests below can rely on it
// to build right and wrong accept values.
TEST(WebSocketHandshake, KitComputesTheAcceptOfTheRfcExample) {
  EXPECT_EQ(kit::WebSocketAccept("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST(WebSocketHandshake, RequestIsAValidUpgradeForThePath) {
  kit::LocalWebSocketServer server;
  std::string port = std::to_string(server.port());
  // Both schemes must open the same way; one server serves both passes, while each pass gets its
  // own manager and recorder.
  for (std::string scheme : {"http://", "ws://"}) {
    Recorder recorder;
    PolledManager manager;
    auto id = manager.ConnectWebSocket(scheme + "127.0.0.1:" + port + "/websocket/abc", recorder);
    ASSERT_NE(id, 0u);
    auto request = server.AcceptRequest();
    ASSERT_TRUE(request);
    // An empty string means the request passed kit's upgrade checks. The empty protocol and
    // extension headers show the client asks for neither.
    EXPECT_EQ(kit::UpgradeRequestProblem(*request), "");
    EXPECT_EQ(request->target, "/websocket/abc");
    EXPECT_EQ(request->Header("host"), "127.0.0.1:" + port);
    EXPECT_EQ(request->Header("sec-websocket-protocol"), "");
    EXPECT_EQ(request->Header("sec-websocket-extensions"), "");
    // The request is out but the answer hasn't been read, so the socket is not open yet.
    EXPECT_FALSE(manager->isWebSocketOpen(id));
    ASSERT_TRUE(server.tcp().Send(kit::WebSocketAcceptAnswer(request->Header("sec-websocket-key"))));
    ASSERT_TRUE(recorder.WaitFor(Event::WsOpen));
    EXPECT_EQ(recorder.events(), (std::vector<Event>{Event::Connect, Event::WsOpen}));
    EXPECT_TRUE(manager->isWebSocketOpen(id));
  }
}

// An answer head from its lines; "{accept}" stands for the right Sec-WebSocket-Accept value.
std::string AnswerHead(std::vector<std::string> lines, const std::string& key) {
  // Only the first "{accept}" in a line is replaced, its 8 characters swapped for the accept
  // derived from key. Lines are taken by value, so the case table stays unchanged. Each line gets
  // CRLF, and the blank line after them ends the head.
  std::string head;
  for (auto& line : lines) {
    std::size_t mark = line.find("{accept}");
    if (mark != std::string::npos) line.replace(mark, 8, kit::WebSocketAccept(key));
    head += line + "\r\n";
  }
  return head + "\r\n";
}

TEST(WebSocketHandshake, InvalidAnswersAreRefused) {
  const std::string status = "HTTP/1.1 101 Switching Protocols";
  const std::string upgrade = "Upgrade: websocket";
  const std::string connection = "Connection: Upgrade";
  const std::string accept = "Sec-WebSocket-Accept: {accept}";
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool unfinished = false;  // the blank line that ends the head never comes
  } cases[] = {
      {"wrong accept", {status, upgrade, connection, "Sec-WebSocket-Accept: " + kit::WebSocketAccept("other")}},
      {"status 200", {"HTTP/1.1 200 OK", upgrade, connection, accept}},
      {"HTTP/1.0", {"HTTP/1.0 101 Switching Protocols", upgrade, connection, accept}},
      {"no Upgrade", {status, connection, accept}},
      {"a second Upgrade", {status, "Upgrade: h2c", upgrade, connection, accept}},
      {"other Upgrade", {status, "Upgrade: h2c", connection, accept}},
      {"no Connection", {status, upgrade, accept}},
      {"no accept", {status, upgrade, connection}},
      {"two accepts", {status, upgrade, connection, accept, accept}},
      {"unasked extension", {status, upgrade, connection, accept, "Sec-WebSocket-Extensions: permessage-deflate"}},
      {"unasked protocol", {status, upgrade, connection, accept, "Sec-WebSocket-Protocol: chat"}},
      {"header without colon", {status, upgrade, connection, accept, "junk"}},
      {"not HTTP", {"SSH-2.0-OpenSSH"}},
      {"over-long head", {status, upgrade, connection, accept, "X-Pad: " + std::string(10000, 'a')}},
      // Refused once past the size limit, without waiting for more.
      {"endless head", {status, upgrade, connection, accept, "X-Pad: " + std::string(10000, 'a')}, true},
  };
  // Every row must end as HandshakeFailed with only Connect and Close recorded, and the client
  // must drop TCP. A repeated Upgrade or accept header fails even when one copy is right, and so
  // do an extension or protocol the client never asked for.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::LocalWebSocketServer server;
    Recorder recorder;
    PolledManager manager;
    ASSERT_NE(manager.ConnectWebSocket(server.Url(), recorder), 0u);
    auto request = server.AcceptRequest();
    ASSERT_TRUE(request);
    std::string answer = AnswerHead(c.lines, request->Header("sec-websocket-key"));
    // The head ends in "\r\n\r\n", and cutting 4 bytes removes both the blank line and the padding
    // line's own CRLF. The client only ever sees a header that keeps growing.
    if (c.unfinished) answer.resize(answer.size() - 4);
    ASSERT_TRUE(server.tcp().Send(answer));
    auto close = recorder.WaitFor(Event::Close);
    ASSERT_TRUE(close);
    EXPECT_EQ(close->status, Status::HandshakeFailed);
    EXPECT_EQ(recorder.events(), (std::vector<Event>{Event::Connect, Event::Close}));
    EXPECT_TRUE(server.tcp().WaitForClose());
  }
}

// With a 300 ms connect timeout, each row runs its server behaviour only after Connect is
// recorded. That is possible even unaccepted, since the connection waits in the listener's queue.
TEST(WebSocketHandshake, PeersThatNeverAcceptEndInAClose) {
  struct Case {
    const char* name;
    std::function<void(kit::LocalWebSocketServer&)> server;
    Status status;
  } cases[] = {
      {"listener goes away with the connection queued", [](kit::LocalWebSocketServer& s) { s.tcp().StopListening(); },
       Status::ConnectionLost},
      {"reads the request and hangs up",
       [](kit::LocalWebSocketServer& s) {
         ASSERT_TRUE(s.AcceptRequest());
         s.tcp().CloseConnection();
       },
       Status::HandshakeFailed},
      {"answers half and hangs up",
       [](kit::LocalWebSocketServer& s) {
         ASSERT_TRUE(s.AcceptRequest());
         ASSERT_TRUE(s.tcp().Send("HTTP/1.1 101 Switching Protocols\r\nUpg"));
         s.tcp().CloseConnection();
       },
       Status::HandshakeFailed},
      {"reads the request and stays silent", [](kit::LocalWebSocketServer& s) { ASSERT_TRUE(s.AcceptRequest()); },
       Status::TimedOut},
  };
  hallnet::Limits limits;
  limits.connectTimeout = std::chrono::milliseconds(300);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::LocalWebSocketServer server;
    Recorder recorder;
    PolledManager manager(limits);
    ASSERT_NE(manager.ConnectWebSocket(server.Url(), recorder), 0u);
    ASSERT_TRUE(recorder.WaitFor(Event::Connect));
    c.server(server);
    auto close = recorder.WaitFor(Event::Close);
    ASSERT_TRUE(close);
    EXPECT_EQ(close->status, c.status);
    // A zero wait checks the recorder as it stands, confirming WsOpen never came.
    EXPECT_FALSE(recorder.WaitFor(Event::WsOpen, std::chrono::milliseconds(0)));
  }
}

TEST(WebSocketHandshake, FramesRightAfterTheAnswerArriveInOrder) {
  kit::LocalWebSocketServer server;
  Recorder recorder;
  PolledManager manager;
  ASSERT_NE(manager.ConnectWebSocket(server.Url(), recorder), 0u);
  auto request = server.AcceptRequest();
  ASSERT_TRUE(request);
  // The answer and two messages in one segment.
  ASSERT_TRUE(server.tcp().Send(kit::WebSocketAcceptAnswer(request->Header("sec-websocket-key")) +
                                kit::EncodeWebSocketFrame(kit::kWsText, "{\"a\":1}") +
                                kit::EncodeWebSocketFrame(kit::kWsText, "{\"b\":2}")));
  ASSERT_TRUE(kit::WaitUntil([&] { return recorder.Data(Event::WsMessage).size() == 2; }));
  EXPECT_EQ(recorder.Data(Event::WsMessage), (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}"}));
  // Bytes read together with the answer head must be framed rather than dropped, and WsOpen comes
  // before either message.
  EXPECT_EQ(recorder.events(), (std::vector<Event>{Event::Connect, Event::WsOpen, Event::WsMessage, Event::WsMessage}));
}

TEST(WebSocketHandshake, AnAnswerAndFramesTrickledByteByByteStillWork) {
  kit::LocalWebSocketServer server;
  Recorder recorder;
  PolledManager manager;
  ASSERT_NE(manager.ConnectWebSocket(server.Url(), recorder), 0u);
  auto request = server.AcceptRequest();
  ASSERT_TRUE(request);
  // Every byte its own segment: code points split, a ping between the fragments.
  std::string bytes = kit::WebSocketAcceptAnswer(request->Header("sec-websocket-key")) +
                      kit::EncodeWebSocketFrame(kit::kWsText, "h\xC3\xA9llo \xE2\x82\xAC", false) +
                      kit::EncodeWebSocketFrame(kit::kWsPing, "?") +
                      kit::EncodeWebSocketFrame(kit::kWsContinuation, " \xF0\x9F\x98\x80");
  // Waiting after each byte keeps the sends from merging, so the head and every frame are parsed
  // across one-byte reads.
  for (char byte : bytes) {
    ASSERT_TRUE(server.tcp().Send(std::string(1, byte)));
    ASSERT_TRUE(server.tcp().WaitDelivered());
  }
  ASSERT_TRUE(recorder.WaitFor(Event::WsMessage));
  EXPECT_EQ(recorder.Data(Event::WsMessage), (std::vector<std::string>{"h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80"}));
  // The ping between the two fragments is answered with its payload.
  auto pong = server.ReceiveFrame();
  ASSERT_TRUE(pong);
  EXPECT_EQ(pong->opcode, kit::kWsPong);
  EXPECT_EQ(pong->payload, "?");
}

TEST(WebSocketHandshake, OnlyAnOpenWebSocketTakesFrames) {
  kit::LocalWebSocketServer server;
  Recorder recorder;
  PolledManager manager;
  auto id = manager.ConnectWebSocket(server.Url(), recorder);
  auto request = server.AcceptRequest();
  ASSERT_TRUE(request);
  // Before WsOpen, a WebSocket send returns 0.
  EXPECT_EQ(manager->sendWebSocket(id, hallnet::Opcode::Text, "early"), 0u);
  ASSERT_TRUE(server.tcp().Send(kit::WebSocketAcceptAnswer(request->Header("sec-websocket-key"))));
  ASSERT_TRUE(recorder.WaitFor(Event::WsOpen));
  // Once open, the raw send and setReceiveCapacity are refused. So are a non-data opcode value and
  // an id no connection holds. Only then does a Text send go through.
  EXPECT_FALSE(manager->send(id, "raw bytes"));
  EXPECT_FALSE(manager->setReceiveCapacity(id, 65536));
  EXPECT_EQ(manager->sendWebSocket(id, static_cast<hallnet::Opcode>(9), "ping"), 0u);
  EXPECT_EQ(manager->sendWebSocket(id + 1, hallnet::Opcode::Text, "nobody"), 0u);
  EXPECT_NE(manager->sendWebSocket(id, hallnet::Opcode::Text, "now"), 0u);
  auto frame = server.ReceiveFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->payload, "now");
}

}  // namespace
