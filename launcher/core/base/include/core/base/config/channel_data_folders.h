// The data folders that the Microsoft Store and MG channels find at run time; the work folder of
// those channels. Empty until the channel sets it. Any thread may read.
#pragma once

#include <mutex>
#include <string>

namespace GAMELAUNCHER {

enum class ChannelDataKind { MicrosoftStore, MG };

class ChannelDataFolders {
 public:
  ChannelDataFolders() = default;
  ChannelDataFolders(const ChannelDataFolders&) = delete;
  ChannelDataFolders& operator=(const ChannelDataFolders&) = delete;

  // The process's one store, which the channels fill.
  static ChannelDataFolders& Process();

  void Set(ChannelDataKind kind, const std::wstring& folder);
  std::wstring Get(ChannelDataKind kind) const;

 private:
  mutable std::mutex mutex_;
  std::wstring microsoftStore_;
  std::wstring mg_;
};

}  // namespace GAMELAUNCHER
