// The link to a hall on this machine as a hall-linked channel state uses it: a started connection
// whose events come to the thread that started it, messages out, and an orderly end with a bound.
//
// Threads: the owner thread (the one that connected), as the clients under it say (hall_link.h).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace GAMELAUNCHER {

struct HallLinkEvents {
  std::function<void(bool)> connected;
  std::function<void(const std::string&)> message;
  std::function<void()> closed;
};

class HallConnection {
 public:
  virtual ~HallConnection() = default;
  // False when nothing could be queued (no connection any more).
  virtual bool Send(const std::string& message) = 0;
  // What was queued goes out, then the link ends; false when that did not happen within bound.
  virtual bool CloseAndWait(std::chrono::milliseconds bound) = 0;
};

// A hall client of hall_link.h's kind (GameWsClient, QQGameWsClient) as a HallConnection. The
// client's Send is reached through SendToClient, found beside the client's declaration.
template <typename Client>
class ClientHallConnection : public HallConnection {
 public:
  // The client's Connect with these events; false when it could not start.
  bool Connect(const std::wstring& first, const std::wstring& port, HallLinkEvents events) {
    return client_.Connect(first, port, std::move(events.connected), std::move(events.message),
                           std::move(events.closed));
  }
  bool Send(const std::string& message) override { return SendToClient(client_, message); }
  bool CloseAndWait(std::chrono::milliseconds bound) override { return client_.CloseAndWait(bound); }

 private:
  Client client_;
};

// The client's link started with these events (first: the client's first address part); null
// when it could not be started.
template <typename Client>
std::unique_ptr<HallConnection> ConnectHall(const std::wstring& first, const std::wstring& port,
                                            HallLinkEvents events) {
  auto connection = std::make_unique<ClientHallConnection<Client>>();
  if (!connection->Connect(first, port, std::move(events))) return nullptr;
  return connection;
}

// The TCP link to "localhost:" + port: each read's bytes as one message.
std::unique_ptr<HallConnection> ConnectTcpHall(const std::wstring& port, HallLinkEvents events);

}  // namespace GAMELAUNCHER
