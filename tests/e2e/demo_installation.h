// A whole installation of the Epic channel (3747) in a temporary world, run as a person would:
// "install/app/" holds dvLauncher, the crash server, playhost.dll, the repository's skins and
// languages, init.dat and custom.dat; the services stand-in answers the version query (an
// installation without the game gets 1.0.1, one at 1 is current), serves the game package (the
// demo game as DemoGame.exe with the test's script) and takes the reports. The shell's URL handler
// records each link it is given, and whether the launcher's log had ended then.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/child_process.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"

namespace e2e {

class DemoInstallation {
 public:
  // gameScript is the demo game's game_script.json (outside/game); its params_file is set here.
  // A launcher window that is not visible (custom.dat's wnd_visible 0) shows no box to wait on.
  explicit DemoInstallation(nlohmann::json gameScript, bool windowVisible = true);
  // Closes the crash servers the launchers left (they serve until their window closes).
  ~DemoInstallation();
  DemoInstallation(const DemoInstallation&) = delete;
  DemoInstallation& operator=(const DemoInstallation&) = delete;

  // The fields of init.dat that the game gets as they are in its parameters.
  static nlohmann::json GameFields();

  kit::ChildProcess StartLauncher() const;
  // Runs the launcher to its end; nothing when it did not end in time.
  std::optional<int> RunLauncher() const;

  // "install/app/game/": where the package goes.
  std::string GameFolder() const { return appDir_ + "game/"; }
  std::string AppFolder() const { return appDir_; }
  // The parameters the game received; null until it has them.
  nlohmann::json ReceivedParams() const;
  // Every line of the launcher's logs, as text.
  std::vector<std::string> LogLines() const;
  // The GET requests for the package.
  int PackageGets() const;
  // The event ids the collection service received, in order.
  std::vector<std::string> ReportedEvents() const;
  // "after END <url>" or "before END <url>", one per link opened.
  std::vector<std::string> OpenedLinks() const;

  kit::TempWorld world;
  kit::ServicesProcess services;

 private:
  std::string appDir_;
};

}  // namespace e2e
