/*
 * Checks that a connection whose send queue would exceed Limits::sendQueueCapacity refuses the
 * send and closes with Status::SendQueueFull, whether the bytes are the client's own sends or
 * pongs owed to a peer's pings, and that a send of exactly the capacity is accepted.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "hallnet/manager.h"
#include "hallnet_fixture.h"
#include "kit/local_tcp_server.h"
#include "kit/local_websocket_server.h"

namespace {

using hallnet::Event;
using hallnet::Status;
using hallnet_test::PolledManager;
using hallnet_test::Recorder;
using hallnet_test::WebSocketSession;

// Far more than the kernel buffers between the two ends hold, so what the peer leaves unread must
// pile up in the client.
constexpr std::size_t kFlood = 64 * 1024 * 1024;

// 64 KiB, far below kFlood, so the queue fills long before the flood ends.
hallnet::Limits SmallSendQueue() {
  hallnet::Limits limits;
  limits.sendQueueCapacity = 64 * 1024;
  return limits;
}

void ExpectSendQueueFull(const Recorder& recorder) {
  auto close = recorder.WaitFor(Event::Close);
  ASSERT_TRUE(close);
  EXPECT_EQ(close->status, Status::SendQueueFull);
}

TEST(SendQueue, PingsOfAPeerThatReadsNoPongsEndTheConnection) {
  WebSocketSession s;
  ASSERT_NO_FATAL_FAILURE(s.Open(SmallSendQueue()));
  std::string pings;
  // A thousand pings with 125-byte payloads per write; each is owed a pong that the non-reading
  // server leaves in the client's queue.
  for (int i = 0; i < 1000; ++i) pings += kit::EncodeWebSocketFrame(kit::kWsPing, std::string(125, 'p'));
  // The server never reads; its sends fail once the client has given up.
  for (std::size_t sent = 0; sent < kFlood && s.server.tcp().Send(pings); sent += pings.size()) {
  }
  ExpectSendQueueFull(s.recorder);
}

TEST(SendQueue, SendsToAPeerThatReadsNothingAreRefusedAndEndTheConnection) {
  const std::string chunk(16 * 1024, 'x');
  {
    SCOPED_TRACE("WebSocket");
    WebSocketSession s;
    ASSERT_NO_FATAL_FAILURE(s.Open(SmallSendQueue()));
    std::size_t sent = 0;
    while (sent < kFlood && s.client().sendWebSocket(s.id, hallnet::Opcode::Binary, chunk) != 0) sent += chunk.size();
    EXPECT_LT(sent, kFlood);
    ExpectSendQueueFull(s.recorder);
  }
  {
    SCOPED_TRACE("TCP");
    kit::LocalTcpServer server;
    Recorder recorder;
    PolledManager manager(SmallSendQueue());
    auto id = manager.Connect(server.Url(), recorder);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(recorder.WaitFor(Event::Connect));
    std::size_t sent = 0;
    while (sent < kFlood && manager->send(id, chunk)) sent += chunk.size();
    EXPECT_LT(sent, kFlood);
    ExpectSendQueueFull(recorder);
  }
}

TEST(SendQueue, ASendThatFitsIsQueuedWhole) {
  hallnet::Limits limits = SmallSendQueue();
  kit::LocalTcpServer server;
  Recorder recorder;
  PolledManager manager(limits);
  auto id = manager.Connect(server.Url(), recorder);
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(recorder.WaitFor(Event::Connect));
  // The boundary is inclusive: 65536 bytes into a 65536-byte queue is accepted, and all of them
  // arrive.
  const std::string exactly(limits.sendQueueCapacity, 'y');
  ASSERT_TRUE(manager->send(id, exactly));
  EXPECT_EQ(server.Receive(exactly.size()), exactly);
}

}  // namespace
