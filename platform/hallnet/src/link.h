// The state of one connection, as the manager keeps it.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "address.h"
#include "endpoint.h"
#include "hallnet/event.h"
#include "message_reader.h"
#include "posix/unique_fd.h"

namespace hallnet {

using Clock = std::chrono::steady_clock;

enum class LinkState {
  Connecting,  // TCP connect under way
  Upgrading,   // WebSocket: request sent, waiting for the server's answer
  Open,
  Closing,  // WebSocket: close frame sent or received
};

struct Ending {
  Status status;
  int systemError;
};

struct Link {
  Link(ConnectionId linkId, EventHandler linkHandler, void* linkUserData, bool isWebSocket, std::size_t maxMessageSize)
      : id(linkId), handler(linkHandler), userData(linkUserData), webSocket(isWebSocket), reader(maxMessageSize) {}

  // The first reason to end wins; the manager ends the link at its next pass.
  void End(Status status, int systemError = 0) {
    if (!ending) ending = Ending{status, systemError};
  }
  bool Closing() const { return closeRequested || state == LinkState::Closing; }
  // True when count more bytes fit in the send queue; otherwise the link ends with
  // SendQueueFull, since a peer that leaves that much unread is not keeping up.
  bool MakeRoom(std::size_t count) {
    if (count <= sendQueueCapacity && out.size() <= sendQueueCapacity - count) return true;
    End(Status::SendQueueFull);
    return false;
  }

  ConnectionId id;
  EventHandler handler;
  void* userData;
  bool webSocket;
  Address address;
  std::vector<Endpoint> endpoints;
  std::size_t nextEndpoint = 0;
  posix::UniqueFd fd;
  LinkState state = LinkState::Connecting;
  std::string in;  // touched by the polling thread only, so a Read handler may use it unlocked
  std::string out;
  std::size_t receiveCapacity = 0;
  bool readPaused = false;
  std::size_t sendQueueCapacity = 0;
  Clock::time_point deadline;  // of the connect, the upgrade or the close
  std::optional<Ending> ending;
  bool closeRequested = false;
  // WebSocket only.
  std::string key;
  MessageReader reader;
  bool closeSent = false;
  bool closeReceived = false;
};

}  // namespace hallnet
