/*
 * Adapts GameWsClient to HallConnection: SendToClient passes the message with its byte count, and
 * ConnectTcpHall connects with an empty first address part and the given port.
 */
#include <utility>

#include "channels/shared/hall_link/hall_connection.h"
#include "core/base/halls/game_ws_client.h"

namespace GAMELAUNCHER {

bool SendToClient(GameWsClient& client, const std::string& message) {
  return client.Send(message, static_cast<unsigned>(message.size()));
}

std::unique_ptr<HallConnection> ConnectTcpHall(const std::wstring& port, HallLinkEvents events) {
  return ConnectHall<GameWsClient>(L"", port, std::move(events));
}

}  // namespace GAMELAUNCHER
