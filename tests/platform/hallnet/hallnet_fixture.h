// A manager polled on its own thread, as the hall clients run it, and a recorder of the events
// one connection delivers.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hallnet/manager.h"
#include "kit/local_websocket_server.h"

namespace hallnet_test {

struct Record {
  hallnet::Event event;
  hallnet::Status status;
  int systemError;
  hallnet::Opcode opcode;
  std::string data;  // Read: the bytes; WsMessage: the message
};

// Handed to a connection as user data. Read events take every received byte, as the TCP hall
// client does; when echo is set, each read is sent straight back from inside the handler.
class Recorder {
 public:
  static void Handle(hallnet::Manager& manager, hallnet::ConnectionId id, hallnet::Event event,
                     hallnet::EventData& data, void* userData);

  std::vector<Record> records() const;
  std::vector<hallnet::Event> events() const;
  // The first event of that kind, waiting for it until the deadline.
  std::optional<Record> WaitFor(hallnet::Event event,
                                std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;
  // The data of every event of that kind, in order.
  std::vector<std::string> Data(hallnet::Event event) const;
  std::string AllReadBytes() const;

  bool echo = false;

 private:
  mutable std::mutex mutex_;
  std::vector<Record> records_;
};

class PolledManager {
 public:
  explicit PolledManager(const hallnet::Limits& limits = hallnet::Limits());
  ~PolledManager();
  PolledManager(const PolledManager&) = delete;
  PolledManager& operator=(const PolledManager&) = delete;

  hallnet::Manager* operator->() { return &manager_; }
  hallnet::Manager& get() { return manager_; }

  hallnet::ConnectionId Connect(const std::string& url, Recorder& recorder);
  hallnet::ConnectionId ConnectWebSocket(const std::string& url, Recorder& recorder);

 private:
  hallnet::Manager manager_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A WebSocket client of the kit's server, its upgrade accepted by Open.
struct WebSocketSession {
  void Open(const hallnet::Limits& limits = hallnet::Limits());
  // Returns once the client has read everything the server sent so far: its next poll reads
  // before it writes, so a frame it sends now reaches the server after that read.
  void SyncWithClient();
  hallnet::Manager& client() { return manager->get(); }

  kit::LocalWebSocketServer server;
  Recorder recorder;
  std::unique_ptr<PolledManager> manager;
  hallnet::ConnectionId id = 0;
};

}  // namespace hallnet_test
