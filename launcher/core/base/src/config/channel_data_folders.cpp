/*
 * Keeps both channel data folders behind one mutex in a function-local store. Set overwrites the
 * folder of the kind given, and Get returns a copy taken under the lock.
 */
#include "core/base/config/channel_data_folders.h"

namespace GAMELAUNCHER {

ChannelDataFolders& ChannelDataFolders::Process() {
  static ChannelDataFolders folders;
  return folders;
}

void ChannelDataFolders::Set(ChannelDataKind kind, const std::wstring& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  (kind == ChannelDataKind::MicrosoftStore ? microsoftStore_ : mg_) = folder;
}

std::wstring ChannelDataFolders::Get(ChannelDataKind kind) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return kind == ChannelDataKind::MicrosoftStore ? microsoftStore_ : mg_;
}

}  // namespace GAMELAUNCHER
