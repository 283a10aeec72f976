// What the launcher core asks of a channel: the one channel state of the installation, made by the
// channel table's row of the configuration's op_id, owned by the channel context and deleted
// through this interface. Most operations do nothing unless a channel needs them.
//
// Threads: everything runs on the UI thread, except SetStatus, OnDownloadProgress, OnDownloadSpeed,
// SetDescText and ShowRetry, which the update and launch callbacks call on their own threads (an
// implementation stores single values and leaves the redraw to the launcher window), and
// GetStatusText, a lookup of fixed texts that the channel context answers on any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/base/config/game_config.h"
#include "core/base/records/wnd_config.h"

namespace GAMELAUNCHER {

class ChannelContext;
class GameMessageSink;
class GameStartBridge;
class LauncherWndBase;

class ChannelState {
 public:
  ChannelState() = default;
  virtual ~ChannelState() = default;
  ChannelState(const ChannelState&) = delete;
  ChannelState& operator=(const ChannelState&) = delete;

  // Once, right after creation: the window settings, the command line, the platform's login. False
  // fails the launcher's start-up.
  virtual bool Init(ChannelContext* ctx, std::shared_ptr<GameConfig> config) = 0;
  // At shutdown, after SetLauncherWnd(nullptr).
  virtual void Uninit() = 0;
  // Ends the state's own network calls at once and joins their workers: no reply or task comes
  // from them afterwards, and none starts again. Comes before the browser host ends, on every way
  // out; may come more than once.
  virtual void StopCalls() {}
  // 0: the launcher works without showing its window, and failures end the run at once.
  virtual int IsWndVisible() = 0;
  virtual std::shared_ptr<WndConfig> GetWndConfig() { return nullptr; }
  // The channel's launcher window (not owned); null once the window is gone.
  virtual void SetLauncherWnd(LauncherWndBase* /*wnd*/) {}
  // True: the launch shows its progress and the update check runs first.
  virtual bool ShowStartProgress() { return true; }
  // The launcher window exists: the channel may start its login or hall connection.
  virtual void OnAction() {}
  virtual void OnDownloadProgress(int /*percent*/, int64_t /*total*/, int64_t /*done*/) {}
  virtual void SetStatus(uint16_t /*index*/) {}
  virtual void OnDownloadSpeed(int64_t /*bytesPerSecond*/) {}
  virtual void SetDescText(const std::wstring& /*text*/) {}
  virtual void ShowRetry(bool /*show*/) {}
  virtual bool StartGame(std::shared_ptr<GameStartBridge> /*host*/, std::shared_ptr<GameConfig> /*config*/,
                         GameMessageSink* /*sink*/) {
    return false;
  }
  virtual void OnPaySuccess() {}
  virtual void OnPayFail() {}
  // The game was closed, or a box about a failed start was closed.
  virtual void OnRevGameClosed() {}
  virtual void Relaunch() {}
  virtual void OnRevKickedOut() {}
  virtual void OnAntiAddictionExit() {}
  virtual void OnVerifySuccess() {}
  // The launcher is about to exit.
  virtual void OnExitApp() {}
  // The game's window appeared.
  virtual void OnGameStarted() {}
  virtual void OpenUrl(std::string /*paramsJson*/, int /*openMode*/) {}
  virtual void Pay(const std::string& /*paramsJson*/) {}
  virtual void HandleAcMsg(const std::string& /*action*/, const std::string& /*paramsJson*/) {}
  // The status text of the index; "" for an unknown index.
  virtual std::string GetStatusText(uint16_t index) = 0;
  virtual void OnRevLoginRequest() {}
  virtual void OnGameExit(bool /*flag*/) {}
};

}  // namespace GAMELAUNCHER
