// A dvLauncher installation in a temporary world, for tests that run the launcher as a real process:
// "game/app/" holds a hard link of dvLauncher and res/ with the repository's skin index, skins and
// languages (links to them; res/data/ is the installation's own). On demand: init.dat, the
// self-updater stand-in mqPatchr.exe, patchr.dat in "game/", and the browser-engine host stand-in in
// "browserSource/" with its script (outside/browser/README.md).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/temp_world.h"

namespace GAMELAUNCHER {

class Installation {
 public:
  Installation();

  // "game/app/" with its trailing separator: the executable's folder and the work folder.
  const std::string& appDir() const { return appDir_; }
  std::wstring exeDir() const;
  std::string Path(const std::string& relative) const { return appDir_ + relative; }

  void WriteInitData(const std::string& json) const;
  void PlaceUpdater() const;
  void WritePatchrData(const std::string& text) const;
  void PlaceBrowserHost(const std::string& script) const;
  // The calls the browser-engine host stand-in recorded, one JSON object each, in order.
  std::vector<std::string> BrowserHostCalls() const;

  kit::ChildProcess Start(const std::vector<std::string>& args = {}) const;
  // Starts the launcher and waits for its exit code; nothing when it did not end in time.
  std::optional<int> Run(const std::vector<std::string>& args = {}) const;
  // The same with its standard error (where the message boxes go) kept in the file.
  std::optional<int> RunKeepingErrors(const std::string& errorsFile) const;
  // The launcher opened its log (anything after its application set-up).
  bool HasLog() const;
  // The log file (UTF-16LE) holds the text.
  bool LogContains(const std::string& text) const;

  kit::TempWorld world;

 private:
  std::string appDir_;
};

}  // namespace GAMELAUNCHER
