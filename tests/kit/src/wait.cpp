/*
 * Polls a condition until it holds or a deadline passes, with a helper for waiting on a file.
 */
#include "kit/wait.h"

#include <filesystem>
#include <string>
#include <thread>

namespace kit {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline,
               std::chrono::milliseconds interval) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    // Checks once more at the deadline, so a condition that became true during the last sleep
    // still counts. A zero deadline checks twice without sleeping.
    if (std::chrono::steady_clock::now() >= end) return condition();
    std::this_thread::sleep_for(interval);
  }
  return true;
}

bool WaitForFile(const std::string& path, std::chrono::milliseconds deadline) {
  return WaitUntil([&] { return std::filesystem::exists(path); }, deadline);
}

}  // namespace kit
