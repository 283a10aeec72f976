// The hidden window through which a thread's runners receive their tasks.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {
namespace tasks_internal {

// wParam: task id; lParam: delay in ms.
constexpr UINT kRunTaskMessage = WM_USER + 100;
// wParam: the task id whose timer stops.
constexpr UINT kStopTimerMessage = WM_USER + 102;
constexpr UINT kDestroyWindowMessage = WM_USER + 104;
// Task ids start above it.
constexpr UINT_PTR kIoPollingTimer = 1;

// The calling thread's hidden window, the class registered first when it is not yet; null with
// the last error set when either fails.
HWND CreateHiddenWindow();

}  // namespace tasks_internal
}  // namespace GAMELAUNCHER
