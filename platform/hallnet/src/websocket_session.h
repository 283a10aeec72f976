// The WebSocket side of a link: the server's upgrade answer, incoming frames and the close
// handshake.
#pragma once

#include <string_view>

#include "hallnet/event.h"
#include "link.h"
#include "pending_events.h"

namespace hallnet {

// Queues a close frame with the payload, after which nothing more is sent, and gives the close
// handshake until the deadline.
void SendClose(Link& link, std::string_view payload, Clock::time_point deadline);

// Handles the bytes received on the link: the upgrade answer while upgrading, then frames.
// Adds WsOpen and WsMessage to events, answers pings and the server's close, and ends the link
// when the server breaks the protocol. A close begun here must end by closeDeadline.
void HandleWebSocketInput(PendingEvents& events, Link& link, Clock::time_point closeDeadline);

// How the link ends when the server closes the TCP connection.
Status WebSocketEndOfStream(const Link& link);

}  // namespace hallnet
