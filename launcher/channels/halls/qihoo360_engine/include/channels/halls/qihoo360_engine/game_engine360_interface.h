// The exports of "360GameEngine.dll" and the engine object it hands out.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {

// The engine object. The launcher calls two of its operations, by their places in its table of
// operations; the unused places are declared only so that those two fall where the engine has
// them. The object belongs to the library.
class I360GameEngine {
 public:
  virtual void UnusedSlot0() = 0;
  virtual void UnusedSlot1() = 0;
  // The engine's small payment window for the seven texts.
  virtual bool ShowMiniPaySalesWnd(const char* userId, const char* channelSkey, const char* amount, const char* roleId,
                                   const char* productId, const char* strExt, const char* appKey) = 0;
  virtual void UnusedSlot3() = 0;
  // With (null, 0): the bytes the text needs, its terminating zero included. With a buffer of that
  // size: writes the text and answers a positive value on success.
  virtual int GetGameParam(char* buffer, int size) = 0;

 protected:
  ~I360GameEngine() = default;
};

// Non-zero: the engine started for the game's window.
using GameEngineInitFn = int (*)(const char* gameKey, int mode, HWND gameWnd);
// Zero, with the object set: success.
using GameEngineGetInterfaceFn = int (*)(I360GameEngine** engine);
using GameEngineReleaseFn = void (*)();

}  // namespace GAMELAUNCHER
