// The launcher's lobby client (QQGameWsClient) on the test thread, with what its callbacks saw;
// the waits pump the thread's messages, through which the callbacks arrive.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "channels/halls/tencent_lobby/qq_game_ws_client.h"
#include "kit/qq_lobby_process.h"

namespace qqlobby_test {

class PumpedLobbyClient {
 public:
  // Connects to the lobby's link for the id.
  explicit PumpedLobbyClient(const kit::QqLobbyProcess& lobby, const std::string& id = "7");

  bool WaitConnected();
  bool WaitClosed();
  // Waits until count messages have come.
  bool WaitMessages(size_t count);

  bool Send(const std::string& text) { return client_.Send(text); }
  bool Close() { return client_.Close(); }

  bool connected() const { return connected_; }
  bool closed() const { return closed_; }
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  bool connected_ = false;
  bool closed_ = false;
  std::vector<std::string> messages_;
  GAMELAUNCHER::QQGameWsClient client_;  // last: its callbacks use the members above
};

}  // namespace qqlobby_test
