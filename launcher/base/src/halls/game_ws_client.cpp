/*
 * Connects to a local TCP port through a hallnet manager owned by a HallLink, and turns the
 * manager's connect, read and close events into the link's deliveries. Connect builds the
 * callbacks and lets the link open the connection. OnEvent receives the client as user data while
 * the link polls. Send writes straight to the open connection.
 */
#include "core/base/halls/game_ws_client.h"

#include <string_view>
#include <utility>

#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

// The host argument is ignored; the address is always localhost.
bool GameWsClient::Connect(const std::wstring&, const std::wstring& port, std::function<void(bool)> onConnected,
                           std::function<void(const std::string&)> onMessage, std::function<void()> onClosed) {
  std::string address = "tcp://localhost:" + WideToUtf8(port);
  HallCallbacks callbacks{std::move(onConnected), std::move(onMessage), std::move(onClosed)};
  // The open function runs inside link_.Connect before that call returns, so capturing the local
  // address by reference holds for as long as it is used.
  return link_.Connect(std::move(callbacks), [&](hallnet::Manager& manager) {
    hallnet::ConnectionId id = manager.connect(address, OnEvent, this);
    // An id of 0 means the connect failed, so a capacity is set only for a real connection.
    if (id != 0) manager.setReceiveCapacity(id, kReceiveCapacity);
    return id;
  });
}

bool GameWsClient::Send(const std::string& data, unsigned length) {
  hallnet::Manager* manager = link_.manager();
  if (!manager || link_.connection() == 0) return false;
  // Sends at most length bytes; a length beyond the string's size sends the whole string, since
  // substr clamps it.
  return manager->send(link_.connection(), std::string_view(data).substr(0, length));
}

void GameWsClient::OnEvent(hallnet::Manager&, hallnet::ConnectionId, hallnet::Event event, hallnet::EventData& data,
                           void* self) {
  // The link is reached through the user data passed to connect, which is this client.
  HallLink& link = static_cast<GameWsClient*>(self)->link_;
  switch (event) {
    case hallnet::Event::Connect:
      if (data.status != hallnet::Status::Ok) return;  // the close that follows reports it
      WriteLog(L"%s", L"[handle_event] tcp connect success. ");
      link.DeliverConnected();
      return;
    case hallnet::Event::Read: {
      // Taken whole, also when nobody listens: only the link's inbox limit pauses reading.
      std::string message;
      message.swap(*data.received);
      link.DeliverMessage(std::move(message));
      return;
    }
    case hallnet::Event::Close:
      link.DeliverClosed();
      return;
    default:
      return;
  }
}

}  // namespace GAMELAUNCHER
