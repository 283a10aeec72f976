// The runners' hidden windows of a thread, as the runner tests look at them.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {
namespace test {

// The runners' hidden windows that belong to the thread.
int HiddenWindowCount(DWORD thread);
// The thread's hidden window, null when it has none.
HWND HiddenWindowOf(DWORD thread);

}  // namespace test
}  // namespace GAMELAUNCHER
