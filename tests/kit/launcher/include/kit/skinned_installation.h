// A channel's installation "inst/app/" in a temporary world, for a channel state and its launcher
// window in this process: custom.dat on demand, the repository's skins loaded while it lives, and
// the window the test opened closed with it.
#pragma once

#include <string>

#include "core/app/context/channel_host.h"
#include "core/app/state/common_channel_state.h"
#include "kit/temp_world.h"

namespace kit {

class SkinnedInstallation {
 public:
  SkinnedInstallation();
  ~SkinnedInstallation();
  SkinnedInstallation(const SkinnedInstallation&) = delete;
  SkinnedInstallation& operator=(const SkinnedInstallation&) = delete;

  // The installation's folder, with its trailing separator.
  const std::string& exeDir() const { return exeDir_; }
  void WriteCustomData(const std::string& content) const;
  // A common state's parts: this installation, the host, an updater check that waits for ever.
  GAMELAUNCHER::CommonChannelParts PartsFor(GAMELAUNCHER::ChannelHost* host) const;

  kit::TempWorld world;
  HWND hwnd = nullptr;

 protected:
  // Destroys the window while what it uses still lives: the owner calls it first when it goes.
  void CloseWindow();

 private:
  std::string exeDir_;
};

}  // namespace kit
