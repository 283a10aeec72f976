// The Epic channel in this process: a temporary installation "inst/app/" (custom.dat on demand),
// one application stand-in for the state and the window that records what they ask, and the
// repository's skins.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "channels/store/epic/epic_channel_state.h"
#include "channels/store/epic/epic_launcher_wnd.h"
#include "kit/recording_channel_host.h"
#include "kit/skinned_installation.h"

namespace GAMELAUNCHER {

class EpicWorld : public kit::SkinnedInstallation {
 public:
  ~EpicWorld() { CloseWindow(); }

  // This installation and this application; an updater check that waits for ever.
  CommonChannelParts Parts() { return PartsFor(&app); }
  // The Epic window on the settings, past its creation; it deletes itself when it goes.
  EpicLauncherWnd* OpenWindow(WndConfig config = WndConfig());
  // Runs the thread's messages until the application was asked to start the program count times.
  bool PumpUntilProgramStarts(int count);
  // Runs the thread's messages for the time, whatever comes.
  void PumpFor(std::chrono::milliseconds time);

  kit::RecordingChannelHost app;
};

}  // namespace GAMELAUNCHER
