// What the game does, read from game_script.json beside its executable (no file: the defaults).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace demo_game {

struct ScriptStep {
  std::chrono::milliseconds delay{0};  // before the step
  bool waitEvent = false;              // waits for the next event from the launcher instead of sending
  int repeat = 1;                      // the message is sent this many times, in one write
  nlohmann::json message;              // sent as one line
};

struct GameScript {
  std::string paramsFile;  // where the received parameters go; "" keeps them nowhere
  std::string eventsFile;  // one line per event received; "" keeps them nowhere
  std::string title = "Demo game";
  bool window = true;
  std::chrono::milliseconds windowDelay{0};
  std::vector<ScriptStep> steps;
  // How many of the first steps are played before the window opens.
  std::size_t stepsBeforeWindow = 0;
  // Sent, one line each, when the window is asked to close, before it goes.
  std::vector<nlohmann::json> onClose;
  // After the steps: wait until the window is closed (or, without a window, the link ends).
  bool stayOpen = false;
  int exitCode = 0;
};

// Relative file names are taken from the script's folder. Nothing on a malformed script, whose
// reason goes to *error.
std::optional<GameScript> LoadGameScript(const std::string& folder, std::string* error);

}  // namespace demo_game
