// The engine stand-in's script (format in README.md).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine360 {

struct EngineScript {
  bool init = true;
  bool giveInterface = true;
  std::vector<std::string> gameParams;  // none: always ""
  bool terminated = true;
  bool payResult = true;
};

// Throws browser_stand_in::ScriptError.
EngineScript ParseEngineScript(const nlohmann::json& script);

}  // namespace engine360
