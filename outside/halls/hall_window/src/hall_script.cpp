/*
 * Turns the hall window's script JSON into a HallScript. It reads only the two members the window
 * uses, refuses negative numbers and leaves each absent member as an empty optional, so the window
 * keeps its default.
 */
#include "hall_script.h"

#include "common/script_file.h"

namespace hall_window {

HallScript ParseHallScript(const nlohmann::json& value) {
  browser_stand_in::ScriptObject script(value, "script", {"hangAfterRecords", "hungAfterMs"});
  HallScript parsed;
  // Zero is kept as a value and not taken as absent: main then hangs the window right after
  // printing its handle.
  if (script.Has("hangAfterRecords")) {
    const int records = script.Int("hangAfterRecords", 0);
    if (records < 0) throw browser_stand_in::ScriptError("script.hangAfterRecords: below 0");
    parsed.hangAfterRecords = records;
  }
  if (script.Has("hungAfterMs")) {
    const int ms = script.Int("hungAfterMs", 0);
    if (ms < 0) throw browser_stand_in::ScriptError("script.hungAfterMs: below 0");
    parsed.hungAfter = std::chrono::milliseconds(ms);
  }
  return parsed;
}

}  // namespace hall_window
