/*
 * Checks through /proc/self/fd that every descriptor the client manager opens is released when its
 * connection ends or the manager goes away, and that none is inherited by a child process. Each
 * test snapshots the open descriptors, runs the client and compares what is open afterwards with
 * that snapshot; the child mode counts which of a given set of targets it still holds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hallnet/manager.h"
#include "hallnet_fixture.h"
#include "kit/child_process.h"
#include "kit/local_tcp_server.h"
#include "kit/local_websocket_server.h"
#include "kit/wait.h"

namespace {

using hallnet::Event;
using hallnet::Status;
using hallnet_test::PolledManager;
using hallnet_test::Recorder;

// What each open descriptor of this process points at ("socket:[1234]", "pipe:[99]", a path);
// the listing's own descriptor is left out.
std::map<int, std::string> OpenDescriptors() {
  std::map<int, std::string> open;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    // The error_code form skips a descriptor that closed between listing and reading instead of
    // throwing.
    std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (!error && target.rfind("/proc/", 0) != 0) open[std::stoi(entry.path().filename().string())] = target;
  }
  return open;
}

// A number now pointing at a different target counts as newly opened; descriptors closed since the
// snapshot are not reported.
std::vector<std::string> OpenedSince(const std::map<int, std::string>& before) {
  std::vector<std::string> opened;
  for (const auto& [fd, target] : OpenDescriptors()) {
    auto was = before.find(fd);
    if (was == before.end() || was->second != target) opened.push_back(target);
  }
  return opened;
}

// Exits with how many of the descriptors named in args this process holds.
KIT_CHILD_MODE(hallnet_inherited_descriptors) {
  // Targets such as socket:[inode] name the same object in parent and child, so the exit status is
  // 0 only if none was inherited.
  std::set<std::string> wanted(args.begin(), args.end());
  int held = 0;
  for (const auto& [fd, target] : OpenDescriptors()) held += wanted.count(target) ? 1 : 0;
  return held;
}

TEST(Descriptors, NoneOutlivesItsConnection) {
  int refusedPort = 0;
  {
    // The port of a server destroyed at once, so a connect to it finds nothing listening.
    kit::LocalTcpServer gone;
    refusedPort = gone.port();
  }
  kit::LocalWebSocketServer server;
  PolledManager manager;
  // Taken after the server and manager exist, so only descriptors opened per connection count.
  auto before = OpenDescriptors();
  struct Case {
    const char* name;
    std::function<void(Recorder&)> run;
  } cases[] = {
      {"refused", [&](Recorder& r) { manager.Connect("tcp://127.0.0.1:" + std::to_string(refusedPort), r); }},
      {"TCP closed by the peer",
       [&](Recorder& r) {
         manager.Connect(server.tcp().Url(), r);
         ASSERT_TRUE(server.tcp().Accept());
         server.tcp().CloseConnection();
       }},
      {"WebSocket failed by the client",
       [&](Recorder& r) {
         manager.ConnectWebSocket(server.Url(), r);
         ASSERT_TRUE(server.AcceptUpgrade());
         // Opcode 0x3 is reserved, which makes the client fail the connection and close its
         // socket.
         ASSERT_TRUE(server.SendFrame(0x3, "reserved opcode"));
         ASSERT_TRUE(server.tcp().WaitForClose());
       }},
      {"WebSocket closed by the client",
       [&](Recorder& r) {
         auto id = manager.ConnectWebSocket(server.Url(), r);
         ASSERT_TRUE(server.AcceptUpgrade());
         ASSERT_TRUE(r.WaitFor(Event::WsOpen));
         ASSERT_TRUE(manager->close(id));
         ASSERT_TRUE(server.ReceiveFrame());
         ASSERT_TRUE(server.SendFrame(kit::kWsClose, ""));
         server.tcp().CloseConnection();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    ASSERT_NO_FATAL_FAILURE(c.run(recorder));
    ASSERT_TRUE(recorder.WaitFor(Event::Close));
    // The server lives in this process, so its end of the connection must be closed before the
    // comparison or it would show as opened.
    server.tcp().CloseConnection();
    EXPECT_EQ(OpenedSince(before), std::vector<std::string>());
  }
}

TEST(Descriptors, TheManagerTakesItsOwnAlong) {
  kit::LocalTcpServer server;
  auto before = OpenDescriptors();
  {
    Recorder recorder;
    PolledManager manager;
    // Never accepted: the kernel completes the connection, and the server holds no descriptor.
    manager.Connect(server.Url(), recorder);
    ASSERT_TRUE(recorder.WaitFor(Event::Connect));
    EXPECT_EQ(OpenedSince(before).size(), 3u);  // the wake pipe's two ends and the socket
  }
  // Once the manager is destroyed, the socket and both ends of its wake pipe are gone.
  EXPECT_EQ(OpenedSince(before), std::vector<std::string>());
}

TEST(Descriptors, NoneReachesAChildProcess) {
  kit::LocalTcpServer server;
  auto before = OpenDescriptors();
  Recorder recorder;
  PolledManager manager;
  manager.Connect(server.Url(), recorder);
  ASSERT_TRUE(recorder.WaitFor(Event::Connect));
  auto owned = OpenedSince(before);
  ASSERT_EQ(owned.size(), 3u);
  // Exit status 0 means none of the socket and wake pipe descriptors crossed into the child.
  auto child = kit::ChildProcess::StartMode("hallnet_inherited_descriptors", owned);
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace
