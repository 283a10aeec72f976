// A player at the application's message boxes, on a thread of its own: each box that appears is
// recorded (its text and the thread that runs it) and answered with the player's move.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "windows.h"

namespace GAMELAUNCHER {

struct SeenBox {
  std::wstring content;
  DWORD thread = 0;
};

class BoxPlayer {
 public:
  // What the player does with a box; the default clicks the button.
  using Move = std::function<void(HWND box)>;

  explicit BoxPlayer(const std::wstring& button);
  explicit BoxPlayer(Move move);
  // Stops looking and joins.
  ~BoxPlayer();

  std::vector<SeenBox> Seen() const;

 private:
  void Run();

  const Move move_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<SeenBox> seen_;
  std::thread thread_;
};

}  // namespace GAMELAUNCHER
