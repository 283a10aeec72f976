// The 360 game engine "360GameEngine.dll" for the engine channel: started for the game's window,
// asked for its game parameter (key=value pairs joined by "&"), asked to show its payment window,
// and released. The library is loaded by Init and freed by Release; the first non-empty game
// parameter is kept for the object's lifetime, across Release and a new Init.
//
// Threads: UI thread.
#pragma once

#include <string>

#include "channels/halls/qihoo360_engine/game_engine360_interface.h"
#include "support/system/partner_library.h"
#include "support/system/partner_object.h"

namespace GAMELAUNCHER {

class GameEngine360 {
 public:
  // path: the library's full path.
  explicit GameEngine360(std::wstring path) : path_(std::move(path)) {}
  // Releases a loaded engine.
  ~GameEngine360();
  GameEngine360(const GameEngine360&) = delete;
  GameEngine360& operator=(const GameEngine360&) = delete;

  // Releases an engine loaded before, then loads and starts one; true once its object is there.
  // After a failed start the library stays loaded until the next Init or Release.
  bool Init(const std::string& gameKey, HWND gameWnd);
  // The kept parameter, or the started engine's; "" before the engine answered one.
  std::string GetGameParam();
  // The started engine's answer; false when none is started.
  bool ShowMiniPaySalesWnd(const std::string& userId, const std::string& channelSkey, const std::string& amount,
                           const std::string& roleId, const std::string& productId, const std::string& strExt,
                           const std::string& appKey);
  // Ends the engine and frees its library; nothing when none is loaded.
  void Release();

 private:
  const std::wstring path_;
  PartnerLibrary library_;
  PartnerObject<I360GameEngine> engine_;  // held while the engine is started
  std::string gameParam_;
};

// The value of the first pair whose key is exactly key in a text of key=value pairs joined by "&";
// "" when there is none.
std::string GameParamValue(const std::string& text, const std::string& key);

}  // namespace GAMELAUNCHER
