// The lobby's WebSocket link (QQGameWsClient) as the hall-linked state uses it.
#pragma once

#include <memory>
#include <string>

#include "channels/shared/hall_link/hall_connection.h"

namespace GAMELAUNCHER {

// The link to "http://localhost:" + port + "/websocket/" + pathTail, one message per WebSocket
// message; null when it could not be started.
std::unique_ptr<HallConnection> ConnectLobby(const std::wstring& pathTail, const std::wstring& port,
                                             HallLinkEvents events);

}  // namespace GAMELAUNCHER
