// One run of a channel's dvLauncher as a person has it, in a kit::Installation: dvLauncher beside
// the crash server and playhost.dll, the repository's skins and languages, init.dat and
// custom.dat. The services stand-in answers the version query (an installation without the game
// gets 1.0.1, one at 1 is current), serves the game package (the demo game as DemoGame.exe with the
// test's script) and takes the reports. The shell's URL handler records each link it is given,
// and whether the launcher's log had ended then.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/child_process.h"
#include "kit/installation.h"

namespace kit {

struct ChannelRunSetup {
  std::string opId;
  // Fields of init.dat over GameFields(opId) and the services' addresses.
  nlohmann::json initFields = nlohmann::json::object();
  // The demo game's game_script.json (outside/game); its params_file is set by the run.
  nlohmann::json gameScript = nlohmann::json::object();
  // custom.dat's wnd_visible: a launcher window that is not visible shows no box to wait on.
  bool windowVisible = true;
  // Services routes (outside/services/README.md) tried before the version, package and report
  // routes: a channel's account service.
  nlohmann::json routes = nlohmann::json::array();
  // Fields of init.dat that name a path on the services, as {"main_domain": "/"}: their value is
  // the services' address of the path.
  std::map<std::string, std::string> servicesFields = {};
  // Another build of the process entry (a test table of channels); "": dvLauncher.
  std::string launcherProgram = "";
};

class ChannelRun {
 public:
  explicit ChannelRun(const ChannelRunSetup& setup);

  // The fields of init.dat that the game gets as they are in its parameters.
  static nlohmann::json GameFields(const std::string& opId);

  ChildProcess StartLauncher(const std::vector<std::string>& args = {}) const { return installation.Start(args); }
  // Runs the launcher to its end; nothing when it did not end in time.
  std::optional<int> RunLauncher(const std::vector<std::string>& args = {},
                                 std::chrono::milliseconds deadline = std::chrono::seconds(60)) const {
    return installation.Run(args, deadline);
  }

  // "game/app/game/": where the package goes.
  std::string GameFolder() const { return installation.Path("game/"); }
  // The demo game installed there beforehand, with the script (its params_file set by the run), for
  // a channel that checks for no update.
  void InstallGame(nlohmann::json gameScript) const;
  // Where the game writes the parameters it received.
  std::string ReceivedParamsPath() const { return installation.world.Path("received_params.json"); }
  // The parameters the game received; null until it has them.
  nlohmann::json ReceivedParams() const;
  // The GET requests for the package.
  int PackageGets() const;
  // "after END <url>" or "before END <url>", one per link opened.
  std::vector<std::string> OpenedLinks() const;
  // The secrets of the list that the launcher's logs, or the other files named, hold in the clear.
  std::vector<std::string> SecretsInLogs(const std::vector<std::string>& secrets,
                                         const std::vector<std::string>& otherLogs = {}) const;
  // Sends the launcher's debugger output to a file of the world, for SecretsInWorld.
  void KeepDebugOutput();
  // Each ASCII secret of the list that a file anywhere in the world holds, as bytes or as UTF-16LE
  // text (the log's), as "<secret> in <file>": the logs, the debugger output, the records of the
  // stand-ins. The programs placed as hard links are not read.
  std::vector<std::string> SecretsInWorld(const std::vector<std::string>& secrets) const;

  Installation installation;
};

}  // namespace kit
