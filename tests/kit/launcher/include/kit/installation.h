// A dvLauncher installation in a temporary world, for tests that run the launcher as a real
// process: "game/app/" is the executable's folder and the work folder; it holds a hard link of
// dvLauncher and res/ with the repository's skin index, skins and languages (links to them;
// res/data/ is the installation's own). On demand: init.dat and custom.dat, the stand-ins of the
// self-updater (mqPatchr.exe, with patchr.dat in "game/"), the crash server, playhost.dll and the
// browser-engine host (outside/browser/README.md), and the services stand-in in "services/".
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"

namespace kit {

class Installation {
 public:
  Installation();
  // The installation of another build of the process entry (a test table of channels).
  explicit Installation(const std::string& launcherProgram);
  // Closes the crash servers the launchers left (they serve until their window closes).
  ~Installation();
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  // "game/app/" with its trailing separator.
  const std::string& appDir() const { return appDir_; }
  std::wstring exeDir() const;
  std::string Path(const std::string& relative) const { return appDir_ + relative; }

  void WriteInitData(const std::string& json) const;
  void WriteCustomData(const std::string& json) const;
  void PlaceUpdater() const;
  void WritePatchrData(const std::string& text) const;
  void PlaceCrashWatcher();
  void PlacePlayhost() const;
  void PlaceBrowserHost(const std::string& script) const;
  // The same with the host library as a partner builds it (outside/browser/README.md).
  void PlaceBrowserHostBuiltElsewhere(const std::string& script) const;
  // The calls the browser-engine host stand-in recorded, one JSON object each, in order.
  std::vector<std::string> BrowserHostCalls() const;

  // Starts the services stand-in with the script (once per installation).
  ServicesProcess& StartServices(const std::string& script);
  // The services StartServices began.
  ServicesProcess& services() { return *services_; }
  const ServicesProcess& services() const { return *services_; }
  // The event ids the services' "/collect" received, in order.
  std::vector<std::string> ReportedEvents() const;

  ChildProcess Start(const std::vector<std::string>& args = {}) const;
  // Starts the launcher and waits for its exit code; nothing when it did not end in time.
  std::optional<int> Run(const std::vector<std::string>& args = {},
                         std::chrono::milliseconds deadline = std::chrono::seconds(20)) const;
  // The same with its standard error (where the message boxes go) kept in the file.
  std::optional<int> RunKeepingErrors(const std::string& errorsFile) const;
  // The same with the arguments, waiting up to the deadline.
  std::optional<int> RunKeepingErrors(const std::string& errorsFile, const std::vector<std::string>& args,
                                      std::chrono::milliseconds deadline) const;
  // Starts the launcher with its standard error kept in the file.
  ChildProcess StartKeepingErrors(const std::string& errorsFile, const std::vector<std::string>& args) const;
  // The launcher opened its log (anything after its application set-up).
  bool HasLog() const;
  // The log files (UTF-16LE) hold the text.
  bool LogContains(const std::string& text) const;
  // Every line of the launcher's logs, as text.
  std::vector<std::string> LogLines() const;

  TempWorld world;

 private:
  void PlaceBrowserHostBuild(const std::string& build, const std::string& script) const;

  std::string appDir_;
  bool crashWatcherPlaced_ = false;
  std::optional<ServicesProcess> services_;
};

// The self-updater stand-in's program (outside/updater).
std::string UpdaterProgramPath();

// The lines of the file that are whole (a writer may be in the middle of the last).
std::vector<std::string> WholeLines(const std::string& path);

}  // namespace kit
