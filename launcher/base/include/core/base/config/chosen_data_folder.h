// Where the channel this launcher runs keeps its per-installation files when they do not lie beside
// the executable: a data folder that the channel itself finds, often only once its state has run.
// The rule is the channel table's row of the channel chosen at start-up. Any thread may read it.
#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace GAMELAUNCHER {

struct DataFolderRule {
  // The channel's data folder with its trailing separator; "" while the channel does not know it
  // yet. Asked each time the work folder is worked out, from any thread. Empty: the channel works
  // beside the executable.
  std::function<std::wstring()> folder;
  // A game id whose work folder stays the executable's folder; "" for none.
  std::string exeFolderGameId;
};

class ChosenDataFolder {
 public:
  ChosenDataFolder() = default;
  ChosenDataFolder(const ChosenDataFolder&) = delete;
  ChosenDataFolder& operator=(const ChosenDataFolder&) = delete;

  // The process's, which the running launcher's work folder follows.
  static ChosenDataFolder& Process();

  // The chosen channel's rule, replacing the one before.
  void Set(DataFolderRule rule);
  // A copy of the rule; one without a folder before a channel was chosen.
  DataFolderRule Get() const;

 private:
  mutable std::mutex mutex_;
  DataFolderRule rule_;
};

}  // namespace GAMELAUNCHER
