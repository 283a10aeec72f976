// The calling thread's message loop, for tests that wait on what arrives through it.
#pragma once

#include <chrono>
#include <functional>

namespace kit {

// Dispatches the calling thread's messages until the condition holds; false at the deadline or
// when WM_QUIT arrives first. The condition is looked at before each message and at least every
// few milliseconds while none comes.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = std::chrono::seconds(10));

// Dispatches the calling thread's messages until WM_QUIT; its exit code, or -1 when the loop fails.
int RunMessageLoop();

}  // namespace kit
