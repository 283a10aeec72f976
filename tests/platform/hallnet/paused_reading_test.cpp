// A paused connection reads nothing, still sends, and delivers what waited, then the peer's close,
// once it resumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hallnet/manager.h"
#include "hallnet_fixture.h"
#include "kit/local_tcp_server.h"
#include "kit/local_websocket_server.h"
#include "kit/wait.h"

namespace {

using hallnet::Event;
using hallnet::Status;
using hallnet_test::PolledManager;
using hallnet_test::Recorder;
using hallnet_test::WebSocketSession;

TEST(PausedReading, ATcpPeersBytesAndCloseWaitUntilReadingResumes) {
  kit::LocalTcpServer server;
  Recorder recorder;
  PolledManager manager;
  const hallnet::ConnectionId id = manager.Connect(server.Url(), recorder);
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(recorder.WaitFor(Event::Connect));
  // From here the connection reads nothing, though the peer's bytes keep arriving at its socket.
  ASSERT_TRUE(manager->pauseReading(id, true));

  ASSERT_TRUE(server.Send("held"));
  ASSERT_TRUE(server.WaitDelivered());
  // A poll reads before it writes: once this arrives, a read of what came before was due.
  ASSERT_TRUE(manager->send(id, "sent while paused"));
  // 17 is the length of the sent text; its arrival shows the client kept polling and writing while
  // paused.
  EXPECT_EQ(server.Receive(17), "sent while paused");
  EXPECT_EQ(recorder.events(), (std::vector<Event>{Event::Connect}));
  // The peer's close also lands while paused and must wait behind the held bytes.
  server.CloseConnection();

  ASSERT_TRUE(manager->pauseReading(id, false));
  auto close = recorder.WaitFor(Event::Close);
  ASSERT_TRUE(close);
  EXPECT_EQ(close->status, Status::Closed);
  EXPECT_EQ(recorder.AllReadBytes(), "held");
  EXPECT_EQ(recorder.events().back(), Event::Close);
  // Once closed the id is no longer known, so pausing it is refused.
  EXPECT_FALSE(manager->pauseReading(id, true));
}

TEST(PausedReading, AWebSocketPeersMessagesWaitUntilReadingResumes) {
  WebSocketSession s;
  ASSERT_NO_FATAL_FAILURE(s.Open());
  ASSERT_TRUE(s.client().pauseReading(s.id, true));
  ASSERT_TRUE(s.server.SendFrame(kit::kWsText, "first"));
  ASSERT_TRUE(s.server.SendFrame(kit::kWsText, "second"));
  // After the sync the client has polled past both frames, so an empty message list shows the
  // pause held them back.
  ASSERT_NO_FATAL_FAILURE(s.SyncWithClient());
  EXPECT_TRUE(s.recorder.Data(Event::WsMessage).empty());

  ASSERT_TRUE(s.client().pauseReading(s.id, false));
  ASSERT_TRUE(kit::WaitUntil([&] { return s.recorder.Data(Event::WsMessage).size() == 2; }));
  EXPECT_EQ(s.recorder.Data(Event::WsMessage), (std::vector<std::string>{"first", "second"}));
}

}  // namespace
