// What the WangYou channel asks of its settings window, which is made elsewhere and handed in as
// a factory: the channel opens it from the login page, asks a closed one to be dropped and an open
// one to close when the player enters the game.
#pragma once

#include <functional>
#include <memory>

#include "core/base/config/game_config.h"
#include "windows.h"

namespace GAMELAUNCHER {

class WangYouSettingsWindow {
 public:
  virtual ~WangYouSettingsWindow() = default;
  // The player closed it; the channel then deletes it.
  virtual bool IsClosed() const = 0;
  // Asks the open window to close with the result.
  virtual void Close(int result) = 0;
  // Centred on its monitor and brought to the front, not left topmost.
  virtual void ShowInFront() = 0;
};

// Makes the window over the login page; null when it cannot be made.
using WangYouSettingsFactory =
    std::function<std::unique_ptr<WangYouSettingsWindow>(HWND loginPage, std::shared_ptr<GameConfig> config)>;

}  // namespace GAMELAUNCHER
