// The Dravon PC hall channel's state (channel id kDravonPcChannelId). The hall starts the launcher
// with the port of its TCP link and an optional alternate-game index. The state links to the hall
// with framed messages, plain until the hall hands out its key and enciphered after, asks for the
// player's ticket, starts the game without an update check, hands the ticket to the game when it
// asks (also when it asked before the ticket came), relays the game's QR payments and in-hall
// pages, shows the hall's QR code, and closes the game when the hall says so or goes.
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call. The link hands its
// events to this thread.
#pragma once

#include <memory>
#include <string>

#include "channels/home/dravonpc/dravonpc_frame_reader.h"
#include "channels/home/dravonpc/dravonpc_qr_pay.h"
#include "channels/shared/hall_link/hall_link_channel_state.h"

namespace Json {
class Value;
}

namespace GAMELAUNCHER {

class DravonPcChannelState : public HallLinkChannelState {
 public:
  explicit DravonPcChannelState(CommonChannelParts parts = CommonChannelParts());
  ~DravonPcChannelState() override;

  // The command line HandleArgs reads; the process's until this is called.
  void UseCommandLine(std::wstring commandLine) { commandLine_ = std::move(commandLine); }

  // The QR image downloads end at once.
  void StopCalls() override;
  // The game starts at once: no update check.
  bool ShowStartProgress() override { return false; }
  void OnRevGameClosed() override;
  void OnRevKickedOut() override;
  // Open mode 1 is a page in the hall; any other opens the "url" as every channel does.
  void OpenUrl(std::string paramsJson, int openMode) override;
  void Pay(const std::string& paramsJson) override;
  // "exeToGameLogin" and "qrpayinfo_close"; the rest as for every channel.
  void HandleAcMsg(const std::string& action, const std::string& paramsJson) override;

  // Reads the command line and starts the link; 102 without entries, a port or a link.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  // The common keys and the links; the window stays hidden whatever the file says.
  bool LoadResource() override;
  std::string BuildGameParams() override;

 private:
  void OnLinkUp() override;
  void OnHallMessage(const std::string& bytes) override;
  void OnHallJson(const std::string& json);
  // The game closes with the hall.
  void OnLinkDown() override;
  void OnHallTicket(const Json::Value& message);
  void ShowQrPay(const std::string& qrpayinfo);
  void ForwardTicket();
  // The body with the extra member when key is not empty; false when nothing went out.
  bool SendHallMessage(int msgId, std::uint32_t flags, const std::string& key = "", const std::string& value = "");

  std::wstring commandLine_;
  int gameAltIndex_ = 0;
  DravonPcFrameReader reader_;
  bool loginPending_ = false;
  std::string linkKey_;
  std::string ticket_;
  std::unique_ptr<DravonPcQrPay> qrPay_;
};

}  // namespace GAMELAUNCHER
