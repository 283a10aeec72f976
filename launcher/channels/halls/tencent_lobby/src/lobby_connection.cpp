/*
 * Connects to the lobby by running the shared hall-connection template with the WebSocket client
 * type. SendToClient forwards a message to that client's Send and returns its result.
 */
#include "channels/halls/tencent_lobby/lobby_connection.h"

#include <utility>

#include "channels/halls/tencent_lobby/qq_game_ws_client.h"

namespace GAMELAUNCHER {

// Fails whenever the client's Send fails, for example before the link is open.
bool SendToClient(QQGameWsClient& client, const std::string& message) { return client.Send(message); }

std::unique_ptr<HallConnection> ConnectLobby(const std::wstring& pathTail, const std::wstring& port,
                                             HallLinkEvents events) {
  return ConnectHall<QQGameWsClient>(pathTail, port, std::move(events));
}

}  // namespace GAMELAUNCHER
