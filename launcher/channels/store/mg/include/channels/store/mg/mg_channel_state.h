// The MG channel's state (channel ids kMgChannelId and kMgOtherChannelId): the game is a packaged
// Windows application and the MG SDK library signs the player in. The start-up starts the SDK and
// waits, bounded, for its answer, then places the desktop shortcut once; the launcher window
// starts the program. The game's MG requests (sign-in, rating, bubble, purchase) go to the SDK and
// its answers back to the game as MG callback messages, while the transparent top window keeps
// the SDK's windows in front; the SDK's anti-addiction stop closes the game.
//
// Threads: UI thread. The SDK's answers arrive on its threads and are handed to the UI thread, the
// latest of each action (each answers the game's latest request of its kind), until the state's
// end begins; apart from the start-up answer, which the waiting start-up takes (a late one is
// dropped).
#pragma once

#include <chrono>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "channels/store/mg/mg_sdk_bridge.h"
#include "channels/store/mg/mg_settings.h"
#include "core/app/state/common_channel_state.h"
#include "core/base/tasks/latest_results.h"
#include "core/base/tasks/ui_tasks.h"
#include "support/threads/one_shot_wait.h"

namespace GAMELAUNCHER {

class GameStartBridge;

struct MgChannelParts {
  CommonChannelParts common;
  std::wstring sdkLibrary;  // "": kMgSdkLibrary in the executable's folder
  std::chrono::milliseconds initWait = kMgInitWait;
};

// The start-up's wait for the SDK's first answer (code, text): taken while the start-up waits,
// dropped afterwards.
using MgInitWait = OneShotWait<std::pair<int, std::string>>;
// The SDK's answers (code, text) by action, on their way to the UI thread.
using MgResults = LatestResults<std::string, std::pair<int, std::string>>;

class MgChannelState : public CommonChannelState {
 public:
  explicit MgChannelState(CommonChannelParts parts = CommonChannelParts());
  explicit MgChannelState(MgChannelParts parts);
  ~MgChannelState() override;

  // The common start-up, then the desktop shortcut.
  bool Init(ChannelContext* ctx, std::shared_ptr<GameConfig> config) override;
  // The SDK's answers from now on are dropped.
  void Uninit() override;
  bool ShowStartProgress() override;
  void OnAction() override;
  // On success the launcher window hides.
  bool StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> gameConfig,
                 GameMessageSink* sink) override;
  void OnRevGameClosed() override;
  void OnRevKickedOut() override;
  // The SDK's answers from now on are dropped; the exit advertisement; the SDK stays loaded.
  void OnExitApp() override;
  void Pay(const std::string& paramsJson) override;
  void HandleAcMsg(const std::string& action, const std::string& paramsJson) override;

  // No argument after the program: the SDK's start-up and its answer.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  bool LoadResource() override;
  std::string BuildGameParams() override;

  // An SDK answer, on the UI thread.
  void OnMgResult(const std::string& action, int code, const std::string& text);

 private:
  // The latest answer of action, if one waits.
  void TakeMgResult(const std::string& action);
  void ShowLoginTopWnd(bool show, bool lockGame);
  void SendToGame(const std::string& action, int code, const std::string& text);

  const std::chrono::milliseconds initWaitBound_;
  MgSdkBridge sdk_;
  const std::shared_ptr<MgInitWait> initWait_ = std::make_shared<MgInitWait>();
  const std::shared_ptr<MgResults> results_ = std::make_shared<MgResults>();
  // By handle: the windows delete their objects themselves. Those still open when the state goes
  // are destroyed with it.
  HWND topWnd_ = nullptr;
  std::vector<HWND> boxWnds_;
  bool initOk_ = false;
  UiTaskOwner tasks_;  // last: queued answers go first
};

// The game's message for an SDK answer: {"code", "mg_callback", "msg"} on one line.
std::string MgCallbackText(const std::string& action, int code, const std::string& text);

}  // namespace GAMELAUNCHER
