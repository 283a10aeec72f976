/*
 * Test helpers around the hall network manager: Recorder::Handle, called on the poll thread, turns
 * each event into a Record kept under a mutex, and the query methods read copies of that list from
 * the test thread. PolledManager runs poll on its own thread until destruction, and
 * WebSocketSession opens one WebSocket connection through it to the kit's server.
 */
#include "hallnet_fixture.h"

#include <gtest/gtest.h>

#include "kit/wait.h"

namespace hallnet_test {

void Recorder::Handle(hallnet::Manager& manager, hallnet::ConnectionId id, hallnet::Event event,
                      hallnet::EventData& data, void* userData) {
  // userData is the Recorder passed to connect by PolledManager or by a test.
  auto* recorder = static_cast<Recorder*>(userData);
  Record record{event, data.status, data.systemError, data.opcode, std::string(data.message)};
  if (event == hallnet::Event::Read) {
    // The bytes are copied and the received buffer cleared, so every byte counts as taken; with
    // echo on they are sent back while the event is still being handled.
    record.data = *data.received;
    data.received->clear();
    if (recorder->echo) manager.send(id, record.data);
  }
  std::lock_guard<std::mutex> lock(recorder->mutex_);
  recorder->records_.push_back(std::move(record));
}

// Returns a copy, so callers iterate without holding the lock while the poll thread keeps
// appending.
std::vector<Record> Recorder::records() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_;
}

std::vector<hallnet::Event> Recorder::events() const {
  std::vector<hallnet::Event> out;
  for (const auto& record : records()) out.push_back(record.event);
  return out;
}

// Each check scans from the start, so an event recorded before the call is found at once; an empty
// result means the deadline passed.
std::optional<Record> Recorder::WaitFor(hallnet::Event event, std::chrono::milliseconds deadline) const {
  std::optional<Record> found;
  kit::WaitUntil(
      [&] {
        for (const auto& record : records()) {
          if (record.event == event) {
            found = record;
            return true;
          }
        }
        return false;
      },
      deadline);
  return found;
}

std::vector<std::string> Recorder::Data(hallnet::Event event) const {
  std::vector<std::string> out;
  for (const auto& record : records()) {
    if (record.event == event) out.push_back(record.data);
  }
  return out;
}

std::string Recorder::AllReadBytes() const {
  std::string out;
  for (const auto& piece : Data(hallnet::Event::Read)) out += piece;
  return out;
}

// The poll thread waits long, as a hall client's does: anything that needs it sooner (sends,
// closes, deadlines) must wake it.
PolledManager::PolledManager(const hallnet::Limits& limits)
    : manager_(limits), thread_([this] {
        while (!stop_) manager_.poll(60000);
      }) {}

// The wakeup ends the 60-second poll so the loop sees stop_ at once; without it the join could
// wait out the whole timeout.
PolledManager::~PolledManager() {
  stop_ = true;
  manager_.wakeup();
  thread_.join();
}

hallnet::ConnectionId PolledManager::Connect(const std::string& url, Recorder& recorder) {
  return manager_.connect(url, &Recorder::Handle, &recorder);
}

hallnet::ConnectionId PolledManager::ConnectWebSocket(const std::string& url, Recorder& recorder) {
  return manager_.connectWebSocket(url, &Recorder::Handle, &recorder);
}

// A failed ASSERT only returns from Open, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
void WebSocketSession::Open(const hallnet::Limits& limits) {
  ASSERT_NE(server.port(), 0);
  manager = std::make_unique<PolledManager>(limits);
  id = manager->ConnectWebSocket(server.Url("/websocket/7"), recorder);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(server.AcceptUpgrade());
  ASSERT_TRUE(recorder.WaitFor(hallnet::Event::WsOpen));
}

void WebSocketSession::SyncWithClient() {
  ASSERT_TRUE(server.tcp().WaitDelivered());
  ASSERT_NE(client().sendWebSocket(id, hallnet::Opcode::Text, "sync"), 0u);
  auto frame = server.ReceiveFrame();
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->payload, "sync");
}

}  // namespace hallnet_test
