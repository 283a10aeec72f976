/*
 * Forwards the launcher client's connect, message and close callbacks into the flags and list that
 * the waits check, pumping the thread's messages until a wait's condition holds.
 */
#include "pumped_lobby_client.h"

#include "kit/message_pump.h"

namespace qqlobby_test {

PumpedLobbyClient::PumpedLobbyClient(const kit::QqLobbyProcess& lobby, const std::string& id) {
  client_.Connect(
      std::wstring(id.begin(), id.end()), std::to_wstring(lobby.port()), [this](bool ok) { connected_ = ok; },
      [this](const std::string& message) { messages_.push_back(message); }, [this] { closed_ = true; });
}

bool PumpedLobbyClient::WaitConnected() {
  // A close before the connection is made ends the wait early, and the wait then fails.
  return kit::PumpUntil([this] { return connected_ || closed_; }) && connected_;
}

bool PumpedLobbyClient::WaitClosed() {
  return kit::PumpUntil([this] { return closed_; });
}

bool PumpedLobbyClient::WaitMessages(size_t count) {
  // A close also ends the wait, which succeeds only if enough messages came before it.
  return kit::PumpUntil([this, count] { return messages_.size() >= count || closed_; }) && messages_.size() >= count;
}

}  // namespace qqlobby_test
