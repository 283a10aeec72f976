// The Microsoft Store channel in this process: a state on the recording host and the repository's
// skins, its page in the browser host's stand-in (loaded from the world with a script), and the
// desktop client registered in the world's registry.
#pragma once

#include <memory>
#include <string>

#include "channels/store/ms_store/microsoft_store_channel_state.h"
#include "core/app/browser/browser_host.h"
#include "kit/channel_state_world.h"

namespace GAMELAUNCHER {

// The host's stand-in loaded from the folder in the world, with the script; its bridge.
class StorePageStandIn {
 public:
  StorePageStandIn(kit::TempWorld& world, const std::string& script, const std::string& folder = "page");
  // The calls and events the stand-in recorded, one JSON text each.
  std::vector<std::string> Record() const;
  // Runs the page's steps (the script's loop should be "untilIdle").
  void RunLoop() { host_.RunLoop(); }

  MicrosoftStoreWebBridge& bridge() { return bridge_; }

 private:
  std::string folder_;
  BrowserHost host_;
  MicrosoftStoreWebBridge bridge_;
};

// A configuration of the channel with the page's address.
std::shared_ptr<GameConfig> StoreConfig();

// Registers the client for the machine (HKLM) or the user (HKCU): the uninstall entry's
// InstallLocation (when installLocation) and the App Paths default value (when exe is not empty).
void RegisterDesktopClient(bool machine, bool installLocation, const std::wstring& exe);

}  // namespace GAMELAUNCHER
