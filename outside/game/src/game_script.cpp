/*
 * Reads the script file from the given folder into a GameScript, keeping the struct's defaults for
 * every absent key and for a missing file, while a JSON parse or type error returns nothing and
 * puts the message in *error. Each command entry becomes a step once its control keys are taken
 * out, so only what is left goes to the launcher.
 */
#include "game_script.h"

#include <fstream>
#include <sstream>

namespace demo_game {
namespace {

// An empty name stays empty and an absolute one is kept; "params.txt" with folder "/opt/game/"
// gives "/opt/game/params.txt", so the folder must end in a slash.
std::string InFolder(const std::string& folder, const std::string& name) {
  if (name.empty() || name[0] == '/') return name;
  return folder + name;
}

ScriptStep ReadStep(const nlohmann::json& entry) {
  ScriptStep step;
  // Copied so the control keys can be erased: {"delay_ms":500,"cmd":"x"} gives a 500 ms delay and
  // the message {"cmd":"x"}.
  nlohmann::json message = entry;
  if (message.contains("delay_ms")) {
    step.delay = std::chrono::milliseconds(message.at("delay_ms").get<int>());
    message.erase("delay_ms");
  }
  if (message.contains("repeat")) {
    step.repeat = message.at("repeat").get<int>();
    message.erase("repeat");
  }
  if (message.contains("wait_event")) {
    step.waitEvent = message.at("wait_event").get<bool>();
    message.erase("wait_event");
  }
  step.message = std::move(message);
  return step;
}

}  // namespace

std::optional<GameScript> LoadGameScript(const std::string& folder, std::string* error) {
  GameScript script;
  std::ifstream file(folder + "game_script.json");
  if (!file) return script;
  try {
    std::stringstream text;
    text << file.rdbuf();
    const nlohmann::json json = nlohmann::json::parse(text.str());
    script.paramsFile = InFolder(folder, json.value("params_file", ""));
    script.eventsFile = InFolder(folder, json.value("events_file", ""));
    script.title = json.value("title", script.title);
    script.window = json.value("window", true);
    script.windowDelay = std::chrono::milliseconds(json.value("window_delay_ms", 0));
    script.stayOpen = json.value("stay_open", false);
    script.exitCode = json.value("exit_code", 0);
    for (const nlohmann::json& entry : json.value("commands", nlohmann::json::array())) {
      script.steps.push_back(ReadStep(entry));
    }
    script.stepsBeforeWindow = json.value("commands_before_window", std::size_t{0});
    for (const nlohmann::json& entry : json.value("on_close", nlohmann::json::array())) {
      script.onClose.push_back(entry);
    }
  } catch (const nlohmann::json::exception& e) {
    *error = e.what();
    return std::nullopt;
  }
  return script;
}

}  // namespace demo_game
