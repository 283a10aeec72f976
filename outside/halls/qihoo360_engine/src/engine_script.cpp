/*
 * Parses the engine script: four flags that default to true, and gameParams, whose entries must
 * all be texts.
 */
#include "engine_script.h"

#include "common/script_file.h"

namespace engine360 {

EngineScript ParseEngineScript(const nlohmann::json& value) {
  browser_stand_in::ScriptObject script(value, "script",
                                        {"init", "interface", "gameParams", "terminated", "payResult"});
  EngineScript parsed;
  parsed.init = script.Bool("init", true);
  parsed.giveInterface = script.Bool("interface", true);
  parsed.terminated = script.Bool("terminated", true);
  parsed.payResult = script.Bool("payResult", true);
  const nlohmann::json params = script.Array("gameParams");
  for (size_t i = 0; i < params.size(); ++i) {
    // A non-text entry fails with its index: a number at index 1 gives "script.gameParams[1]: not
    // a text".
    if (!params[i].is_string()) {
      throw browser_stand_in::ScriptError("script.gameParams[" + std::to_string(i) + "]: not a text");
    }
    parsed.gameParams.push_back(params[i].get<std::string>());
  }
  return parsed;
}

}  // namespace engine360
