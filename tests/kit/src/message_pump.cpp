#include "kit/message_pump.h"

#include "windows.h"

namespace kit {

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  // A thread timer wakes the loop now and then to look at the condition and the clock.
  UINT_PTR tick = SetTimer(nullptr, 0, 5, nullptr);
  auto end = std::chrono::steady_clock::now() + deadline;
  bool held = condition();
  MSG msg;
  while (!held && std::chrono::steady_clock::now() < end && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    held = condition();
  }
  KillTimer(nullptr, tick);
  return held;
}

int RunMessageLoop() {
  MSG msg;
  BOOL result;
  while ((result = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return result == 0 ? static_cast<int>(msg.wParam) : -1;
}

}  // namespace kit
