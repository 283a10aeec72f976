// The exports of "360GameLauncher.dll".
#include <cstdint>
#include <cstdio>
#include <optional>

#include "common/record.h"
#include "common/script_file.h"
#include "common/stand_in_files.h"
#include "windows.h"

namespace {

struct Hall360StandIn {
  browser_stand_in::Record record;
  std::optional<int> authResult;  // none: the script is unusable
};

// Made by the first call, from the script as it is then; kept until the library is unloaded.
Hall360StandIn& TheHall() {
  static Hall360StandIn hall = [] {
    const browser_stand_in::StandInFiles files = browser_stand_in::FilesOfThisLibrary();
    Hall360StandIn made{browser_stand_in::Record(files.record), std::nullopt};
    try {
      const nlohmann::json script = browser_stand_in::ReadScriptFile(files.script);
      made.authResult = browser_stand_in::ScriptObject(script, "script", {"authResult"}).Int("authResult", 2);
    } catch (const browser_stand_in::ScriptError& error) {
      made.record.Write({{"event", "ScriptError"}, {"error", error.what()}});
      std::fprintf(stderr, "360GameLauncher.dll: %s\n", error.what());
    }
    return made;
  }();
  return hall;
}

// Each load of the library, so that tests see how often the launcher loaded it.
__attribute__((constructor)) void RecordLoad() {
  browser_stand_in::Record(browser_stand_in::FilesOfThisLibrary().record).Write({{"event", "Loaded"}});
}

}  // namespace

#ifndef DV_HALL360_WITHOUT_AUTH
namespace {

nlohmann::json HandleNumber(HWND window) {
  if (!window) return nullptr;
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int QH_UserAuthentic(HWND gameWnd) {
  Hall360StandIn& hall = TheHall();
  if (!hall.authResult) return 0;
  DWORD windowPid = 0;
  if (IsWindow(gameWnd)) {
    GetWindowThreadProcessId(gameWnd, &windowPid);
    // The hall's prompt over the game.
    EnableWindow(gameWnd, FALSE);
    SetWindowPos(gameWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  const int result = *hall.authResult;
  hall.record.Write(
      {{"call", "QH_UserAuthentic"}, {"window", HandleNumber(gameWnd)}, {"windowPid", windowPid}, {"result", result}});
  return result;
}
#endif

extern "C" __attribute__((visibility("default"))) void QH_OpenPayUrl(const char* url) {
  Hall360StandIn& hall = TheHall();
  if (hall.authResult) hall.record.Write({{"call", "QH_OpenPayUrl"}, {"url", browser_stand_in::NarrowText(url)}});
}

#ifndef DV_HALL360_WITHOUT_REOPEN
extern "C" __attribute__((visibility("default"))) void QH_Open360Game() {
  Hall360StandIn& hall = TheHall();
  if (hall.authResult) hall.record.Write({{"call", "QH_Open360Game"}});
}
#endif
