// Where a channel keeps its per-installation files when they do not lie beside the executable: a
// data folder that the channel itself finds, often only once its state has run. The rules come
// from the channel table, by channel id. Any thread may read them.
#pragma once

#include <functional>
#include <map>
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

class DataFolderRules {
 public:
  DataFolderRules() = default;
  DataFolderRules(const DataFolderRules&) = delete;
  DataFolderRules& operator=(const DataFolderRules&) = delete;

  // The process's rules, which the running launcher's work folder follows.
  static DataFolderRules& Process();

  // Replaces the channel's rule.
  void Set(const std::string& channelId, DataFolderRule rule);
  // A copy of the channel's rule; one without a folder when the channel has none.
  DataFolderRule Find(const std::string& channelId) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, DataFolderRule> rules_;
};

}  // namespace GAMELAUNCHER
