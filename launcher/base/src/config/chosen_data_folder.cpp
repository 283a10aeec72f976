/*
 * Holds the process's one data-folder rule behind a mutex, so any thread may set it or read a copy
 * of it.
 */
#include "core/base/config/chosen_data_folder.h"

#include <utility>

namespace GAMELAUNCHER {

ChosenDataFolder& ChosenDataFolder::Process() {
  static ChosenDataFolder chosen;
  return chosen;
}

void ChosenDataFolder::Set(DataFolderRule rule) {
  std::lock_guard<std::mutex> lock(mutex_);
  rule_ = std::move(rule);
}

DataFolderRule ChosenDataFolder::Get() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return rule_;
}

}  // namespace GAMELAUNCHER
