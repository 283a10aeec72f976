// The owner thread's side of the runner tests: a message loop that runs until a condition holds,
// and a look at the hidden windows of a thread.
#pragma once

#include <chrono>
#include <functional>

#include "windows.h"

namespace GAMELAUNCHER {
namespace test {

// Dispatches the calling thread's messages until the condition holds; false at the deadline.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = std::chrono::seconds(10));

// The runners' hidden windows that belong to the thread.
int HiddenWindowCount(DWORD thread);
// The thread's hidden window, null when it has none.
HWND HiddenWindowOf(DWORD thread);

}  // namespace test
}  // namespace GAMELAUNCHER
