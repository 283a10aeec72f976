// The demo's run of the Epic channel (3747) in a kit::Installation, as a person would run it:
// dvLauncher beside the crash server and playhost.dll, the repository's skins and languages,
// init.dat and custom.dat; the services stand-in answers the version query (an installation without
// the game gets 1.0.1, one at 1 is current), serves the game package (the demo game as
// DemoGame.exe with the test's script) and takes the reports. The shell's URL handler records each
// link it is given, and whether the launcher's log had ended then.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/child_process.h"
#include "kit/installation.h"

namespace e2e {

class DemoRun {
 public:
  // gameScript is the demo game's game_script.json (outside/game); its params_file is set here.
  // A launcher window that is not visible (custom.dat's wnd_visible 0) shows no box to wait on.
  explicit DemoRun(nlohmann::json gameScript, bool windowVisible = true);

  // The fields of init.dat that the game gets as they are in its parameters.
  static nlohmann::json GameFields();

  kit::ChildProcess StartLauncher() const { return installation.Start(); }
  // Runs the launcher to its end; nothing when it did not end in time.
  std::optional<int> RunLauncher() const { return installation.Run({}, std::chrono::seconds(60)); }

  // "game/app/game/": where the package goes.
  std::string GameFolder() const { return installation.Path("game/"); }
  // The parameters the game received; null until it has them.
  nlohmann::json ReceivedParams() const;
  // The GET requests for the package.
  int PackageGets() const;
  // "after END <url>" or "before END <url>", one per link opened.
  std::vector<std::string> OpenedLinks() const;

  kit::Installation installation;
};

}  // namespace e2e
