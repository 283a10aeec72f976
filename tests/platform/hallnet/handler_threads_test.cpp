#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hallnet/manager.h"
#include "hallnet_fixture.h"
#include "kit/local_tcp_server.h"
#include "kit/local_websocket_server.h"
#include "kit/wait.h"

namespace {

using hallnet::Event;
using hallnet_test::PolledManager;

// A handler that, at one event, has another thread send on the connection and waits for it, as
// a hall client does that hands each event to its owner thread and waits for the answer.
class WaitsForASender {
 public:
  explicit WaitsForASender(Event trigger) : trigger_(trigger) {}
  ~WaitsForASender() { JoinSender(); }
  // Called while the manager still exists: a sender that was stuck on its lock gets the lock
  // only once the handler has returned, and then still calls it.
  void JoinSender() {
    if (sender_.joinable()) sender_.join();
  }

  static void Handle(hallnet::Manager& manager, hallnet::ConnectionId id, Event event, hallnet::EventData& data,
                     void* userData) {
    auto* self = static_cast<WaitsForASender*>(userData);
    if (event == Event::Read) data.received->clear();
    if (event == self->trigger_) self->WaitForSend(manager, id);
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->events_.push_back(event);
  }

  bool closed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !events_.empty() && events_.back() == Event::Close;
  }
  bool senderFinished() const { return senderFinished_; }

 private:
  void WaitForSend(hallnet::Manager& manager, hallnet::ConnectionId id) {
    std::promise<void> sent;
    std::future<void> done = sent.get_future();
    sender_ = std::thread([&manager, id, sent = std::move(sent)]() mutable {
      manager.send(id, "from another thread");
      manager.sendWebSocket(id, hallnet::Opcode::Text, "from another thread");
      sent.set_value();
    });
    senderFinished_ = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  }

  Event trigger_;
  std::thread sender_;
  bool senderFinished_ = false;
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

TEST(Handlers, MayWaitForAThreadThatCallsTheManager) {
  struct Case {
    const char* name;
    bool webSocket;
    Event trigger;
  } cases[] = {
      {"TCP connect", false, Event::Connect},  {"TCP read", false, Event::Read},
      {"TCP close", false, Event::Close},      {"WebSocket connect", true, Event::Connect},
      {"WebSocket open", true, Event::WsOpen}, {"WebSocket message", true, Event::WsMessage},
      {"WebSocket close", true, Event::Close},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::LocalWebSocketServer server;
    WaitsForASender handler(c.trigger);
    PolledManager manager;
    if (c.webSocket) {
      ASSERT_NE(manager->connectWebSocket(server.Url(), &WaitsForASender::Handle, &handler), 0u);
      ASSERT_TRUE(server.AcceptUpgrade());
      ASSERT_TRUE(server.SendFrame(kit::kWsText, "hello"));
    } else {
      ASSERT_NE(manager->connect(server.tcp().Url(), &WaitsForASender::Handle, &handler), 0u);
      ASSERT_TRUE(server.tcp().Accept());
      ASSERT_TRUE(server.tcp().Send("hello"));
    }
    server.tcp().CloseConnection();
    ASSERT_TRUE(kit::WaitUntil([&] { return handler.closed(); }, std::chrono::seconds(20)));
    handler.JoinSender();
    EXPECT_TRUE(handler.senderFinished());
  }
}

}  // namespace
