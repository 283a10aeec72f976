// What the tests of the two hall clients share: a recorder of their callbacks, either client and
// its hall behind one face, and the cases both clients must pass, each run by the client's tests.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/base/halls/hall_link.h"
#include "core/base/tasks/thread_timer.h"
#include "kit/local_tcp_server.h"
#include "kit/message_pump.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {
namespace hall_link_test {

using kit::PumpUntil;
using std::chrono::milliseconds;

// What the callbacks saw, in order. Callbacks run on the test thread, so no lock is needed; the
// thread each ran on is kept to prove it.
struct Recorder {
  struct Seen {
    std::string kind;  // "connected", "message", "closed"
    std::string data;  // the message; "true"/"false" for connected
    DWORD thread;
  };
  std::vector<Seen> seen;
  // Runs after a message is recorded, inside the callback.
  std::function<void()> afterMessage;

  std::function<void(bool)> OnConnected() {
    return [this](bool ok) { seen.push_back({"connected", ok ? "true" : "false", GetCurrentThreadId()}); };
  }
  std::function<void(const std::string&)> OnMessage() {
    return [this](const std::string& message) {
      seen.push_back({"message", message, GetCurrentThreadId()});
      if (afterMessage) afterMessage();
    };
  }
  std::function<void()> OnClosed() {
    return [this] { seen.push_back({"closed", "", GetCurrentThreadId()}); };
  }

  bool Has(const std::string& kind) const {
    for (const Seen& s : seen) {
      if (s.kind == kind) return true;
    }
    return false;
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> kinds;
    for (const Seen& s : seen) kinds.push_back(s.kind);
    return kinds;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    for (const Seen& s : seen) {
      if (s.kind == "message") messages.push_back(s.data);
    }
    return messages;
  }
  std::string AllMessageBytes() const {
    std::string all;
    for (const std::string& message : Messages()) all += message;
    return all;
  }
};

// Either client behind one face, so that the cases both must pass run on both.
struct AnyClient {
  virtual ~AnyClient() = default;
  virtual bool Connect(int port, Recorder& recorder) = 0;
  virtual bool Send(const std::string& text) = 0;
  virtual bool Close() = 0;
  virtual InboxLoad inboxPeak() const = 0;
};

// The hall's end: accepts the client (a WebSocket one after its upgrade) and sends it messages.
struct AnyHall {
  virtual ~AnyHall() = default;
  std::unique_ptr<AnyClient> NewClient() const { return NewClient({HallLink::kInboxEvents, HallLink::kInboxBytes}); }
  virtual std::unique_ptr<AnyClient> NewClient(InboxLoad inboxLimit) const = 0;
  // The most one poll of the client's link can add to its inbox, close included, when the hall
  // sends messages of this size.
  virtual InboxLoad OneRead(std::size_t messageSize) const = 0;
  virtual int port() = 0;
  virtual bool Accept() = 0;
  virtual bool SendMessage(const std::string& text) = 0;
  // The client's next message, when it is exactly text.
  virtual bool ReceivedMessage(const std::string& text) = 0;
  // The client ended the link in order (a WebSocket one with the close handshake, answered here).
  virtual bool ClosedInOrder() = 0;
  virtual kit::LocalTcpServer& tcp() = 0;
};

struct HallKind {
  const char* name;
  std::function<std::unique_ptr<AnyHall>()> make;
};

struct HallClientsTest : testing::Test {
  HallClientsTest() { world.SetEnv("DV_WIN32_DEBUG_OUTPUT", debugOutput); }

  std::string DebugOutput() const { return kit::ReadFile(debugOutput); }

  kit::TempWorld world;
  const std::string debugOutput = world.Path("debug_output.txt");
  Recorder recorder;
};

// A port where nothing listens: connections to it are refused.
inline int RefusingPort() {
  kit::LocalTcpServer server;
  int port = server.port();
  server.StopListening();
  return port;
}

// The launcher log enabled without a file: its lines go to the debugger output only.
struct LogToDebugOutput {
  LogToDebugOutput() { InitLog(true, false, nullptr); }
  ~LogToDebugOutput() { InitLog(false, false, nullptr); }
};

// The hall sends the messages made by message(0), message(1), ... up to the first empty one on a
// thread of its own, then closes the link. The destructor ends the stream on every way out: a
// failed assertion must fail the test, not leave a joinable thread that aborts the process.
class HallStream {
 public:
  HallStream(AnyHall& hall, std::function<std::string(int)> message)
      : hall_(hall), thread_([this, message = std::move(message)] {
          for (int i = 0; !stop_; ++i) {
            const std::string next = message(i);
            if (next.empty() || !hall_.SendMessage(next)) break;
          }
          hall_.tcp().CloseConnection();
        }) {}
  ~HallStream() {
    stop_ = true;
    hall_.tcp().CloseConnection();
    thread_.join();
  }

 private:
  AnyHall& hall_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

inline void RefusedConnectionIsACloseWithoutConnect(const HallKind& kind) {
  SCOPED_TRACE(kind.name);
  Recorder r;
  auto client = kind.make()->NewClient();
  ASSERT_TRUE(client->Connect(RefusingPort(), r));
  ASSERT_TRUE(PumpUntil([&] { return r.Has("closed"); }));
  EXPECT_EQ(r.Kinds(), (std::vector<std::string>{"closed"}));
  EXPECT_FALSE(client->Send("{}"));
}

inline void CloseSendsWhatIsQueuedThenEndsTheLinkInOrder(const HallKind& kind) {
  SCOPED_TRACE(kind.name);
  auto hall = kind.make();
  auto client = hall->NewClient();
  Recorder r;
  EXPECT_FALSE(client->Close());  // nothing to close yet
  ASSERT_TRUE(client->Connect(hall->port(), r));
  ASSERT_TRUE(hall->Accept());
  ASSERT_TRUE(PumpUntil([&] { return r.Has("connected"); }));

  const std::string last = "{\"cmd\":\"game_exit\"}";
  ASSERT_TRUE(client->Send(last));
  EXPECT_TRUE(client->Close());
  EXPECT_TRUE(hall->ReceivedMessage(last));
  EXPECT_TRUE(hall->ClosedInOrder());
  ASSERT_TRUE(PumpUntil([&] { return r.Has("closed"); }));
  EXPECT_EQ(r.Kinds(), (std::vector<std::string>{"connected", "closed"}));
  EXPECT_FALSE(client->Close());
  EXPECT_FALSE(client->Send("{}"));
}

inline void DestroyedDuringTrafficNoCallbackRunsAfterwards(const HallKind& kind) {
  SCOPED_TRACE(kind.name);
  // Shares the thread's hidden window, so the deliveries the client left queued are still
  // dispatched after it is gone and must find nothing to run.
  ThreadTimer keepWindow;
  auto hall = kind.make();
  Recorder r;
  auto client = hall->NewClient();
  ASSERT_TRUE(client->Connect(hall->port(), r));
  ASSERT_TRUE(hall->Accept());
  ASSERT_TRUE(PumpUntil([&] { return r.Has("connected"); }));

  HallStream stream(*hall, [](int i) { return "{\"n\":" + std::to_string(i) + "}"; });
  ASSERT_TRUE(PumpUntil([&] {
    // Sending on the owner thread while the poll thread reads.
    EXPECT_TRUE(client->Send("{\"ack\":1}"));
    return r.Messages().size() >= 50;
  }));

  client.reset();
  r.seen.clear();
  bool marker = false;
  ASSERT_TRUE(keepWindow.Post(300, [&] { marker = true; }));
  ASSERT_TRUE(PumpUntil([&] { return marker; }));
  EXPECT_TRUE(r.seen.empty()) << r.seen.front().kind;
}

inline void ClientDestroyedByItsOwnCallbackStopsCleanly(const HallKind& kind) {
  SCOPED_TRACE(kind.name);
  auto hall = kind.make();
  std::unique_ptr<AnyClient> client = hall->NewClient();
  Recorder r;
  ASSERT_TRUE(client->Connect(hall->port(), r));
  ASSERT_TRUE(hall->Accept());
  ASSERT_TRUE(PumpUntil([&] { return r.Has("connected"); }));
  // The channel's usual reaction to a last message: drop the client from inside the callback.
  r.afterMessage = [&] { client.reset(); };
  ASSERT_TRUE(hall->SendMessage("{\"cmd\":\"bye\"}"));
  ASSERT_TRUE(PumpUntil([&] { return client == nullptr; }));
  ASSERT_TRUE(hall->SendMessage("{\"cmd\":\"late\"}"));
  EXPECT_TRUE(hall->tcp().WaitForClose());
  ThreadTimer keepWindow;
  bool marker = false;
  ASSERT_TRUE(keepWindow.Post(300, [&] { marker = true; }));
  ASSERT_TRUE(PumpUntil([&] { return marker; }));
  EXPECT_EQ(r.Kinds(), (std::vector<std::string>{"connected", "message"}));
}

// A hall that sends far more than the inbox holds while the owner thread takes its batches: the
// link stops reading at the limit, so the inbox never holds more than the limit and one read;
// everything arrives in order, nothing is lost, and the close comes last within the deadline.
inline void AFloodLargerThanTheInboxIsHeldBackAndArrivesWhole(const HallKind& kind) {
  SCOPED_TRACE(kind.name);
  auto hall = kind.make();
  const InboxLoad limit{8, 4096};
  auto client = hall->NewClient(limit);
  Recorder r;
  ASSERT_TRUE(client->Connect(hall->port(), r));
  ASSERT_TRUE(hall->Accept());
  ASSERT_TRUE(PumpUntil([&] { return r.Has("connected"); }));

  // About 1 MB: hundreds of times the limit, and more than one batch takes.
  constexpr int kMessages = 2000;
  const std::string padding(500, 'x');
  auto message = [&](int i) { return "{\"n\":" + std::to_string(100000 + i) + ",\"pad\":\"" + padding + "\"}"; };
  std::string expected;
  for (int i = 0; i < kMessages; ++i) expected += message(i);
  {
    HallStream stream(*hall, [&](int i) { return i < kMessages ? message(i) : std::string(); });
    EXPECT_TRUE(PumpUntil([&] { return r.Has("closed"); }, std::chrono::seconds(30)));
  }
  EXPECT_EQ(r.Kinds().back(), "closed");
  EXPECT_TRUE(r.AllMessageBytes() == expected) << r.AllMessageBytes().size() << " of " << expected.size() << " bytes";
  const InboxLoad peak = client->inboxPeak();
  const InboxLoad oneRead = hall->OneRead(message(0).size());
  EXPECT_LE(peak.entries, limit.entries + oneRead.entries);
  EXPECT_LE(peak.bytes, limit.bytes + oneRead.bytes);
}

}  // namespace hall_link_test
}  // namespace GAMELAUNCHER
