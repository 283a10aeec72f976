/*
 * Acts on the game's top-level windows: it raises them, shows or hides them, and closes the game.
 * Each loop skips handles that are no longer windows, because the list can go stale once the game
 * closes some of its windows.
 */
#include "core/app/start/game_windows.h"

#include "support/log/launcher_log.h"
#include "support/shell/process_control.h"
#include "support/shell/process_windows.h"
#include "support/shell/window_front.h"

namespace GAMELAUNCHER {

HWND FirstGameWnd(const std::vector<HWND>& windows) { return windows.empty() ? nullptr : windows.front(); }

bool BringGameWndsToFront(const std::vector<HWND>& windows) {
  bool raised = false;
  for (HWND window : windows) {
    if (!IsWindow(window)) continue;
    BringWindowToFront(window, false);
    raised = true;
  }
  // True only if at least one listed handle was still a window.
  return raised;
}

void ShowGameWnds(const std::vector<HWND>& windows, bool show) {
  int shown = 0;
  for (HWND window : windows) {
    if (!IsWindow(window)) continue;
    ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    ++shown;
  }
  if (shown == 0) {
    WriteLog(L"%s", L"[launcher app] hwnd is null");
  } else {
    WriteLog(L"[launcher app] show:%d,%d", show ? 1 : 0, shown);
  }
}

void CloseGame(const std::vector<HWND>& windows, DWORD processId, bool kill) {
  if (kill) {
    // With kill set, the process is ended at once and its windows are not asked.
    KillProcessById(processId);
    return;
  }
  HWND window = FirstGameWnd(windows);
  // A game slower to show its window than the finder waited is still asked, not left running
  // with the launcher waiting for it.
  if (window == nullptr) window = FirstGameWnd(FindProcessWindows(processId, nullptr, L"", L""));
  // Posting WM_CLOSE only asks the game to close, and the game decides what to do with the
  // request.
  if (window && IsWindow(window)) PostMessageW(window, WM_CLOSE, 0, 0);
}

}  // namespace GAMELAUNCHER
