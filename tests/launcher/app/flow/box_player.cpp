/*
 * Polls about every 5 ms for visible windows of class MsgBoxWnd; each new one, tracked by handle,
 * is recorded once under the mutex with its content text (empty if unreadable) and owning thread,
 * then given the move until the destructor stops and joins.
 */
#include "flow/box_player.h"

#include <algorithm>
#include <chrono>

#include "UIlib.h"

namespace GAMELAUNCHER {

namespace Inspect = DuiLib::Inspect;

BoxPlayer::BoxPlayer(const std::wstring& button)
    : BoxPlayer([button](HWND box) { Inspect::Click(box, button.c_str()); }) {}

// thread_ is declared last, so move_ and the other members are ready before Run starts.
BoxPlayer::BoxPlayer(Move move) : move_(std::move(move)), thread_([this] { Run(); }) {}

BoxPlayer::~BoxPlayer() {
  stop_ = true;
  thread_.join();
}

std::vector<SeenBox> BoxPlayer::Seen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

void BoxPlayer::Run() {
  std::vector<HWND> handled;
  while (!stop_) {
    for (HWND box : Inspect::WindowsOfClass(L"MsgBoxWnd")) {
      if (std::find(handled.begin(), handled.end(), box) != handled.end() || !IsWindowVisible(box)) continue;
      handled.push_back(box);
      const auto content = Inspect::ReadControl(box, L"content");
      {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back({content ? content->text : L"", GetWindowThreadProcessId(box, nullptr)});
      }
      move_(box);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace GAMELAUNCHER
