/*
 * Enumerates top-level windows and collects the first visible, unowned one belonging to the
 * process, so the result holds at most one window; process id 0 returns empty at once.
 */
#include "support/shell/process_windows.h"

namespace GAMELAUNCHER {
namespace {

struct Search {
  DWORD processId;
  std::vector<HWND>* found;
  std::wstring a;
  std::wstring b;
  const std::atomic<bool>* stop;
};

BOOL CALLBACK Visit(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  // A set stop flag ends the enumeration before the next window.
  if (search->stop && *search->stop) return FALSE;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (GetWindow(window, GW_OWNER) || !IsWindowVisible(window) || owner != search->processId) return TRUE;
  search->found->push_back(window);
  return FALSE;
}

}  // namespace

std::vector<HWND> FindProcessWindows(DWORD processId, const std::atomic<bool>* stop, std::wstring a, std::wstring b) {
  std::vector<HWND> found;
  if (processId == 0) return found;
  Search search{processId, &found, std::move(a), std::move(b), stop};
  EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
  return found;
}

}  // namespace GAMELAUNCHER
