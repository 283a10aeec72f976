/*
 * WebSocket client built on HallLink. Connect builds the localhost address and opens the
 * connection in the link's setup callback, passing this as the user pointer. The static OnEvent
 * uses that pointer to find the link and forwards opens, messages and closes to it, and the link
 * delivers them to the callbacks. Send queues text frames on the open connection. Each step is
 * traced to the debugger output with secrets masked.
 */
#include "channels/halls/tencent_lobby/qq_game_ws_client.h"

#include <utility>
#include <vector>

#include "support/log/argument_mask.h"
#include "support/log/secret_mask.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// A debugger line of any length. Hall texts may carry session keys, so they are masked first.
void TraceLine(const std::wstring& prefix, const std::string& text = std::string()) {
  // The text is masked before it is converted and written, so no raw secret reaches the debugger
  // output.
  std::wstring line = prefix + Utf8ToWide(MaskSecrets(text)) + L"\r\n";
  OutputDebugStringW(line.c_str());
}

}  // namespace

bool QQGameWsClient::Connect(const std::wstring& pathTail, const std::wstring& port,
                             std::function<void(bool)> onConnected, std::function<void(const std::string&)> onMessage,
                             std::function<void()> onClosed) {
  const std::string origin = "http://localhost:" + WideToUtf8(port) + "/websocket/";
  const std::string address = origin + WideToUtf8(pathTail);
  HallCallbacks callbacks{std::move(onConnected), std::move(onMessage), std::move(onClosed)};
  return link_.Connect(std::move(callbacks), [&](hallnet::Manager& manager) {
    // The path is the lobby's id as its command line gave it: it may carry a secret's item.
    TraceLine(L"[gamews]connect: ", origin + WideToUtf8(MaskCommandLineSecrets(std::vector<std::wstring>{pathTail})));
    // this is the user pointer that OnEvent casts back to reach link_.
    return manager.connectWebSocket(address, OnEvent, this);
  });
}

bool QQGameWsClient::Send(const std::string& text) {
  hallnet::Manager* manager = link_.manager();
  // A missing manager or a connection id of 0 means there is no open connection to send on.
  if (!manager || link_.connection() == 0) return false;
  std::size_t queued = manager->sendWebSocket(link_.connection(), hallnet::Opcode::Text, text);
  TraceLine(L"[qqgamews]Send(len=" + std::to_wstring(queued) + L"): ", text);
  // sendWebSocket returns how much it queued, which the trace shows; zero counts as failure.
  return queued != 0;
}

void QQGameWsClient::OnEvent(hallnet::Manager&, hallnet::ConnectionId, hallnet::Event event, hallnet::EventData& data,
                             void* self) {
  HallLink& link = static_cast<QQGameWsClient*>(self)->link_;
  switch (event) {
    case hallnet::Event::WsOpen:
      TraceLine(L"[qqgamews]连接成功");
      link.DeliverConnected();
      return;
    case hallnet::Event::WsMessage: {
      // The message is copied out of the event data so the link can own it after the event
      // returns.
      std::string message(data.message);
      TraceLine(L"[qqgamews]received: ", message);
      link.DeliverMessage(std::move(message));
      return;
    }
    case hallnet::Event::Close:
      TraceLine(L"[qqgamews]连接断开");
      link.DeliverClosed();
      return;
    // All other network events are ignored.
    default:
      return;
  }
}

}  // namespace GAMELAUNCHER
