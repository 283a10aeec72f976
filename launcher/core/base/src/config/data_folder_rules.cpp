/*
 * Keeps each channel's folder rule in a map behind a mutex; Set overwrites by id. Find returns a
 * copy, or a default rule with neither folder function nor game id, so folder() is called without
 * the lock.
 */
#include "core/base/config/data_folder_rules.h"

#include <utility>

namespace GAMELAUNCHER {

DataFolderRules& DataFolderRules::Process() {
  static DataFolderRules rules;
  return rules;
}

void DataFolderRules::Set(const std::string& channelId, DataFolderRule rule) {
  std::lock_guard<std::mutex> lock(mutex_);
  rules_[channelId] = std::move(rule);
}

DataFolderRule DataFolderRules::Find(const std::string& channelId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = rules_.find(channelId);
  return found == rules_.end() ? DataFolderRule() : found->second;
}

}  // namespace GAMELAUNCHER
