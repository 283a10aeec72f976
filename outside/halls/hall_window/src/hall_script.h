// The hall window's script (format in README.md).
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

namespace hall_window {

struct HallScript {
  // The window's thread stops taking messages after this many records; never when absent.
  std::optional<int> hangAfterRecords;
  // How long a thread of this process may leave its queue alone before senders see it hung;
  // the Win32 stand-in's default when absent.
  std::optional<std::chrono::milliseconds> hungAfter;
};

// Throws browser_stand_in::ScriptError.
HallScript ParseHallScript(const nlohmann::json& script);

}  // namespace hall_window
