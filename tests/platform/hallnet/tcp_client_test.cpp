/*
 * Exercises the client's plain TCP connections against a local server: bytes in both directions,
 * how reads are cut, the receive capacity, answers from inside a handler, and closes from either
 * side. It also covers connect failures, refused, never accepted, unreachable or closed while
 * pending, and the manager's own teardown and wakeup. Most tests go through PolledManager and
 * Recorder; the last two drive a bare Manager from the test thread.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "hallnet/manager.h"
#include "hallnet_fixture.h"
#include "kit/local_tcp_server.h"
#include "kit/wait.h"

namespace {

using hallnet::Event;
using hallnet::Status;
using hallnet_test::PolledManager;
using hallnet_test::Recorder;

// A connected client and the server's end of it.
struct TcpLink : testing::Test {
  // Each TcpLink test starts with the connection accepted and a Connect event with status Ok
  // already recorded.
  void SetUp() override {
    ASSERT_NE(server.port(), 0);
    id = manager.Connect(server.Url(), recorder);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(server.Accept());
    auto connect = recorder.WaitFor(Event::Connect);
    ASSERT_TRUE(connect);
    ASSERT_EQ(connect->status, Status::Ok);
  }

  kit::LocalTcpServer server;
  Recorder recorder;
  PolledManager manager;
  hallnet::ConnectionId id = 0;
};

TEST_F(TcpLink, BytesGoBothWaysUnchanged) {
  // Explicit length 6, since the literal's embedded NUL would otherwise end the string early.
  std::string binary("a\0b\xFF\r\n", 6);
  EXPECT_TRUE(manager->send(id, binary));
  EXPECT_EQ(server.Receive(binary.size()), binary);
  ASSERT_TRUE(server.Send("{\"cmd\":1}"));
  ASSERT_TRUE(kit::WaitUntil([&] { return recorder.AllReadBytes() == "{\"cmd\":1}"; }));
}

TEST_F(TcpLink, TwoMessagesInOneSegmentArriveAsOneRead) {
  ASSERT_TRUE(server.Send("{\"a\":1}\t{\"b\":2}\t"));
  auto read = recorder.WaitFor(Event::Read);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->data, "{\"a\":1}\t{\"b\":2}\t");
}

TEST_F(TcpLink, OneMessageInTwoSegmentsArrivesAsTwoReads) {
  ASSERT_TRUE(server.Send("{\"a\":"));
  // Waiting for the first read before sending the rest keeps the two parts from being read
  // together.
  ASSERT_TRUE(kit::WaitUntil([&] { return recorder.Data(Event::Read).size() == 1; }));
  ASSERT_TRUE(server.Send("1}"));
  ASSERT_TRUE(kit::WaitUntil([&] { return recorder.Data(Event::Read).size() == 2; }));
  EXPECT_EQ(recorder.Data(Event::Read), (std::vector<std::string>{"{\"a\":", "1}"}));
}

TEST_F(TcpLink, ReadsNeverExceedTheReceiveCapacity) {
  // With capacity 8 the 20 bytes need at least three reads; a capacity of 0 is refused.
  ASSERT_TRUE(manager->setReceiveCapacity(id, 8));
  std::string data = "0123456789abcdefghij";
  ASSERT_TRUE(server.Send(data));
  ASSERT_TRUE(kit::WaitUntil([&] { return recorder.AllReadBytes() == data; }));
  for (const auto& piece : recorder.Data(Event::Read)) EXPECT_LE(piece.size(), 8u);
  EXPECT_FALSE(manager->setReceiveCapacity(id, 0));
}

TEST_F(TcpLink, HandlerMayAnswerFromInsideTheEvent) {
  recorder.echo = true;
  ASSERT_TRUE(server.Send("ping"));
  EXPECT_EQ(server.Receive(4), "ping");
}

TEST_F(TcpLink, PeerCloseComesAfterItsLastBytes) {
  ASSERT_TRUE(server.Send("bye"));
  server.CloseConnection();
  auto close = recorder.WaitFor(Event::Close);
  ASSERT_TRUE(close);
  EXPECT_EQ(close->status, Status::Closed);
  EXPECT_EQ(recorder.events(), (std::vector<Event>{Event::Connect, Event::Read, Event::Close}));
  EXPECT_EQ(recorder.AllReadBytes(), "bye");
  // After its Close the id is dead: further sends and closes are refused.
  EXPECT_FALSE(manager->send(id, "late"));
  EXPECT_FALSE(manager->close(id));
}

TEST_F(TcpLink, LocalCloseSendsEverythingQueuedFirst) {
  std::string bulk(3 * 1024 * 1024, 'x');
  // Close is accepted with a large amount still queued; the server must receive all of it plus
  // "end" before the socket closes, and nothing after.
  ASSERT_TRUE(manager->send(id, bulk));
  ASSERT_TRUE(manager->send(id, "end"));
  ASSERT_TRUE(manager->close(id));
  EXPECT_FALSE(manager->send(id, "after close"));
  EXPECT_EQ(server.Receive(bulk.size() + 3), bulk + "end");
  EXPECT_TRUE(server.WaitForClose());
  auto close = recorder.WaitFor(Event::Close);
  ASSERT_TRUE(close);
  EXPECT_EQ(close->status, Status::Closed);
  EXPECT_EQ(server.pending(), "");
}

TEST(TcpConnect, LocalhostReachesAServerOnIpv4Loopback) {
  kit::LocalTcpServer server;
  Recorder recorder;
  PolledManager manager;
  // localhost must resolve to an address where the IPv4 loopback server accepts.
  ASSERT_NE(manager.Connect("tcp://localhost:" + std::to_string(server.port()), recorder), 0u);
  ASSERT_TRUE(server.Accept());
  auto connect = recorder.WaitFor(Event::Connect);
  ASSERT_TRUE(connect);
  EXPECT_EQ(connect->status, Status::Ok);
}

TEST(TcpConnect, RefusedConnectionEndsWithConnectThenClose) {
  int port = 0;
  {
    // Destroyed at the end of the scope, so nothing listens on its port afterwards.
    kit::LocalTcpServer gone;
    port = gone.port();
  }
  Recorder recorder;
  PolledManager manager;
  ASSERT_NE(manager.Connect("tcp://127.0.0.1:" + std::to_string(port), recorder), 0u);
  auto close = recorder.WaitFor(Event::Close);
  ASSERT_TRUE(close);
  auto records = recorder.records();
  // A refused attempt gives exactly two records: a Connect carrying ConnectFailed and
  // ECONNREFUSED, then a Close with the same status.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].event, Event::Connect);
  EXPECT_EQ(records[0].status, Status::ConnectFailed);
  EXPECT_EQ(records[0].systemError, ECONNREFUSED);
  EXPECT_EQ(records[1].status, Status::ConnectFailed);
}

TEST(TcpConnect, PeerThatNeverAcceptsEndsInAClose) {
  kit::LocalTcpServer server;
  Recorder recorder;
  PolledManager manager;
  ASSERT_NE(manager.Connect(server.Url(), recorder), 0u);
  // The kernel completes the connection into the listen queue; then the listener goes away.
  ASSERT_TRUE(recorder.WaitFor(Event::Connect));
  // Closing the listener drops the queued, never-accepted connection, which reaches the client as
  // a reset.
  server.StopListening();
  auto close = recorder.WaitFor(Event::Close);
  ASSERT_TRUE(close);
  EXPECT_EQ(close->status, Status::ConnectionLost);
  EXPECT_EQ(close->systemError, ECONNRESET);
  EXPECT_TRUE(recorder.Data(Event::Read).empty());
}

TEST(TcpConnect, UnreachableHostEndsWithinTheConnectTimeout) {
  hallnet::Limits limits;
  // 200 ms bounds the attempt, so a timeout or an immediate failure ends it, after a single
  // Connect event.
  limits.connectTimeout = std::chrono::milliseconds(200);
  Recorder recorder;
  PolledManager manager(limits);
  // TEST-NET-1: routed nowhere, so the attempt either fails at once or never completes.
  ASSERT_NE(manager.Connect("tcp://192.0.2.1:9", recorder), 0u);
  auto close = recorder.WaitFor(Event::Close);
  ASSERT_TRUE(close);
  EXPECT_TRUE(close->status == Status::TimedOut || close->status == Status::ConnectFailed);
  EXPECT_EQ(recorder.events(), (std::vector<Event>{Event::Connect, Event::Close}));
}

TEST(TcpConnect, ClosingWhileConnectingEndsAtOnce) {
  hallnet::Limits limits;
  // Five minutes, so only the close can end the attempt within the wait.
  limits.connectTimeout = std::chrono::minutes(5);
  Recorder recorder;
  PolledManager manager(limits);
  auto id = manager.Connect("tcp://192.0.2.1:9", recorder);
  ASSERT_TRUE(manager->close(id));
  auto close = recorder.WaitFor(Event::Close);
  ASSERT_TRUE(close);
  EXPECT_TRUE(close->status == Status::Closed || close->status == Status::ConnectFailed);
}

TEST(Manager, DestroyingItClosesConnectionsWithoutEvents) {
  kit::LocalTcpServer server;
  Recorder recorder;
  {
    // A bare Manager with no poll thread: the test drives it with poll(10) and checks once per
    // round with a zero deadline.
    hallnet::Manager manager;
    manager.connect(server.Url(), &Recorder::Handle, &recorder);
    ASSERT_TRUE(kit::WaitUntil([&] {
      manager.poll(10);
      return recorder.WaitFor(Event::Connect, std::chrono::milliseconds(0)).has_value();
    }));
    ASSERT_TRUE(server.Accept());
  }
  // Leaving the scope destroyed the manager: the server sees its close, while no Close event
  // reaches the recorder.
  EXPECT_TRUE(server.WaitForClose());
  EXPECT_EQ(recorder.events(), (std::vector<Event>{Event::Connect}));
}

TEST(Manager, WakeupEndsAWaitingPoll) {
  hallnet::Manager manager;
  std::atomic<bool> returned{false};
  std::thread poller([&] {
    manager.poll(600000);
    returned = true;
  });
  // wakeup is called on every check until the poller returns, so it does not matter whether the
  // first call comes before poll starts its 10-minute wait.
  bool woke = kit::WaitUntil([&] {
    manager.wakeup();
    return returned.load();
  });
  poller.join();
  EXPECT_TRUE(woke);
}

}  // namespace
