// The R2Games channel's state (channel id kR2GamesChannelId). The R2Games desktop client (the
// hall) starts the launcher with the port of its TCP server on this machine, an action id and the
// player's language. The state links to the hall, logs the player in through it ("init"), starts
// the game at once, passes the game's login report, in-hall pages and payments to the hall, tells
// it when the launcher ends, closes the game when the hall asks, and keeps the link's heartbeat.
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call. The link hands its
// events to this thread; the heartbeat watchdog hands its work here through the state's tasks.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "channels/shared/hall_link/hall_link_channel_state.h"
#include "channels/store/r2games/r2_heartbeat_watchdog.h"
#include "channels/store/r2games/r2_link_cipher.h"
#include "channels/store/r2games/r2games_args.h"
#include "core/base/halls/hall_frame_readers.h"
#include "core/base/tasks/ui_tasks.h"
#include "windows.h"

namespace GAMELAUNCHER {

class R2GamesChannelState : public HallLinkChannelState {
 public:
  // times: the watchdog's; tests shorten them.
  explicit R2GamesChannelState(CommonChannelParts parts = CommonChannelParts(),
                               R2HeartbeatTimes times = R2HeartbeatTimes());
  ~R2GamesChannelState() override;

  // The command line HandleArgs reads; the process's until this is called.
  void UseCommandLine(std::wstring commandLine) { commandLine_ = std::move(commandLine); }

  // The game starts at once: no update check.
  bool ShowStartProgress() override { return false; }
  // Stops the watchdog, then what the base stops.
  void Uninit() override;
  void OnRevGameClosed() override;
  void OnRevKickedOut() override;
  // Open mode 1 is a page in the hall; any other opens the "url" as every channel does.
  void OpenUrl(std::string paramsJson, int openMode) override;
  void Pay(const std::string& paramsJson) override;
  // "R2Login_status" is reported to the hall; then every action as for every channel.
  void HandleAcMsg(const std::string& action, const std::string& paramsJson) override;

  // Reads the command line, sets the game's language and starts the link; 103 for too few
  // entries, 104 for a missing key, an "op_app_key" that makes no link key, or a link that cannot
  // be started.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  // The common keys, wnd_visible and the service and join links.
  bool LoadResource() override;
  std::string BuildGameParams() override;

 private:
  // Linked only once the hall has logged the player in.
  void OnLinkUp() override;
  void OnHallMessage(const std::string& bytes) override;
  void OnHallPayload(const std::string& frame);
  void OnLinkDown() override;
  // Tells the hall the game is over.
  void SayLastWord() override;
  void OnLoginReply(int code, const std::string& loginParam);
  void OnPassiveCloseGame();
  // Closes the game's window, or ends the launcher when the game has none.
  void CloseGameOrExit();
  void SendAction(const std::string& action);
  // Enciphered and framed; nothing without a link.
  void SendPacket(const std::string& json);
  void SendFrame(const std::string& frame);
  R2HeartbeatActions WatchdogActions();

  // The watchdog's question to the player. The texts are taken once, before its first thread
  // starts; the owner is the game's window as this thread saw it at the last heartbeat (the
  // watchdog's thread does not ask the application).
  struct RestartQuestion {
    std::wstring caption;
    std::wstring text;
    std::atomic<HWND> owner{nullptr};
  };

  std::wstring commandLine_;
  R2GamesArgs args_;
  std::string actionId_;
  std::optional<R2LinkCipher> cipher_;
  DelimitedFrameReader reader_;
  const std::shared_ptr<RestartQuestion> question_ = std::make_shared<RestartQuestion>();
  UiTaskOwner tasks_;
  R2HeartbeatWatchdog watchdog_;  // after tasks_: it stops before they go
};

}  // namespace GAMELAUNCHER
