// The exports of "360GameEngine.dll".
#include <cstdint>
#include <cstdio>
#include <memory>

#include "common/script_file.h"
#include "common/stand_in_files.h"
#include "engine_object.h"
#include "windows.h"

namespace {

// The one engine object, made by the first call from the script as it is then; null when the
// script is unusable.
engine360::Engine* TheEngine() {
  // This static local is made once, on the first call, even when calls come from several threads.
  // After a script error it stays null and the script is not read again, so every later call does
  // nothing.
  static std::unique_ptr<engine360::Engine> engine = [] {
    const browser_stand_in::StandInFiles files = browser_stand_in::FilesOfThisLibrary();
    browser_stand_in::Record record(files.record);
    try {
      return std::make_unique<engine360::Engine>(
          engine360::ParseEngineScript(browser_stand_in::ReadScriptFile(files.script)), record);
    } catch (const browser_stand_in::ScriptError& error) {
      record.Write({{"event", "ScriptError"}, {"error", error.what()}});
      std::fprintf(stderr, "360GameEngine.dll: %s\n", error.what());
      return std::unique_ptr<engine360::Engine>();
    }
  }();
  return engine.get();
}

// Window handles go into the record as unsigned numbers, and a null handle goes in as JSON null.
nlohmann::json WindowNumber(HWND window) {
  if (!window) return nullptr;
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int GameEngine_Init(const char* gameKey, int mode, HWND gameWnd) {
  engine360::Engine* engine = TheEngine();
  if (!engine) return 0;
  // The script's "init" alone decides the answer; the arguments are recorded whatever it is.
  const int result = engine->script().init ? 1 : 0;
  engine->record().Write({{"call", "GameEngine_Init"},
                          {"gameKey", browser_stand_in::NarrowText(gameKey)},
                          {"mode", mode},
                          {"window", WindowNumber(gameWnd)},
                          {"result", result}});
  return result;
}

// Without an engine this reports failure (1) and records nothing.
extern "C" __attribute__((visibility("default"))) int GameEngine_GetInterface(engine360::Engine** out) {
  engine360::Engine* engine = TheEngine();
  if (!engine) return 1;
  // Here 0 means success, unlike GameEngine_Init's 1. A null out fails without writing anything.
  const bool give = engine->script().giveInterface && out;
  if (give) *out = engine;
  engine->record().Write({{"call", "GameEngine_GetInterface"}, {"out", out != nullptr}, {"result", give ? 0 : 1}});
  return give ? 0 : 1;
}

extern "C" __attribute__((visibility("default"))) void GameEngine_Release() {
  // The call is only recorded; the engine object is kept, so an interface already handed out still
  // works.
  if (engine360::Engine* engine = TheEngine()) engine->record().Write({{"call", "GameEngine_Release"}});
}
