// The WebSocket link to the Tencent lobby on this machine: one message per WebSocket message, sends
// as text frames, and a trace of the link in the debugger output with secrets masked. Thread
// rules and lifetime: see hall_link.h.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "core/base/halls/hall_link.h"

namespace GAMELAUNCHER {

class QQGameWsClient {
 public:
  // limit: of the link's inbox (HallLink); tests shorten it.
  explicit QQGameWsClient(InboxLoad limit = InboxLoad{HallLink::kInboxEvents, HallLink::kInboxBytes}) : link_(limit) {}

  // Connects to "http://localhost:" + port + "/websocket/" + pathTail. True when the connection
  // was started and is being polled; onConnected(true) follows the accepted upgrade, onClosed
  // alone a failure. False for texts that make no address, or when this client has connected
  // before.
  bool Connect(const std::wstring& pathTail, const std::wstring& port, std::function<void(bool)> onConnected,
               std::function<void(const std::string&)> onMessage, std::function<void()> onClosed);
  // Queues the text as one text frame. False before Connect, when the link is not open, or when
  // the frame cannot be queued.
  bool Send(const std::string& text);
  // The orderly close of HallLink::Close, with the WebSocket close handshake.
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
