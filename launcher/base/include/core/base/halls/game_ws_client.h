// The TCP link to a hall client on this machine: the bytes of every read are handed on as they
// came, sends go out as given. A read is no message: a channel whose hall frames its messages
// cuts them with a reader of hall_frame_readers.h. Thread rules and lifetime: see hall_link.h.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "core/base/halls/hall_link.h"

namespace GAMELAUNCHER {

class GameWsClient {
 public:
  static constexpr std::size_t kReceiveCapacity = 65536;

  // limit: of the link's inbox (HallLink); tests shorten it.
  explicit GameWsClient(InboxLoad limit = InboxLoad{HallLink::kInboxEvents, HallLink::kInboxBytes}) : link_(limit) {}

  // Connects to "tcp://localhost:" + port; first is not used. True when the connection was
  // started and is being polled; the outcome arrives as onConnected(true), or as onClosed alone
  // when the connection fails. False for a port that makes no address, or when this client has
  // connected before.
  bool Connect(const std::wstring& first, const std::wstring& port, std::function<void(bool)> onConnected,
               std::function<void(const std::string&)> onMessage, std::function<void()> onClosed);
  // Queues the first length bytes of data (all of them when it is shorter). False before
  // Connect, after the link closed, or when the bytes cannot be queued.
  bool Send(const std::string& data, unsigned length);
  // The orderly close of HallLink::Close.
  bool Close() { return link_.Close(); }
  // Close, waiting at most bound until the link has ended (HallLink::CloseAndWait).
  bool CloseAndWait(std::chrono::milliseconds bound) { return link_.CloseAndWait(bound); }
  // HallLink::inboxPeak.
  InboxLoad inboxPeak() const { return link_.inboxPeak(); }

 private:
  static void OnEvent(hallnet::Manager& manager, hallnet::ConnectionId id, hallnet::Event event,
                      hallnet::EventData& data, void* self);

  HallLink link_;
};

}  // namespace GAMELAUNCHER
