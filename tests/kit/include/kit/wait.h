// Waiting for a condition with a deadline instead of sleeping a fixed time.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace kit {

// Polls the condition until it holds or the deadline passes; returns its last value.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = std::chrono::seconds(10),
               std::chrono::milliseconds interval = std::chrono::milliseconds(5));

bool WaitForFile(const std::string& path, std::chrono::milliseconds deadline = std::chrono::seconds(10));

}  // namespace kit
