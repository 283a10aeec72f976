// A common channel state in a temporary installation "inst/app/": a test channel that accepts its
// command line, a host that records the message boxes, and the plain launcher window on the
// repository's skin, whose labels show what the state set.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/app/state/common_channel_state.h"
#include "core/app/windows/common_launcher_wnd.h"
#include "kit/recording_channel_host.h"
#include "kit/skinned_installation.h"

namespace kit {

// The plain launcher window, telling which refreshes it handled.
class RefreshLoggingWnd : public GAMELAUNCHER::CommonLauncherWnd {
 public:
  RefreshLoggingWnd(GAMELAUNCHER::LauncherWndHost& host, std::vector<int>& refreshes)
      : GAMELAUNCHER::CommonLauncherWnd(&host), refreshes_(refreshes) {}

 protected:
  void RefreshProgress(const int& mask) override {
    refreshes_.push_back(mask);
    GAMELAUNCHER::CommonLauncherWnd::RefreshProgress(mask);
  }

 private:
  std::vector<int>& refreshes_;
};

// A channel whose command line is always fine, so Init shows the common part alone.
class TestChannelState : public GAMELAUNCHER::CommonChannelState {
 public:
  using GAMELAUNCHER::CommonChannelState::CommonChannelState;
  bool HandleArgs(int*, GAMELAUNCHER::ChannelContext*) override { return true; }
};

class ChannelStateWorld : public SkinnedInstallation {
 public:
  ~ChannelStateWorld() { CloseWindow(); }

  // The state's parts: this installation, this host, an updater check that waits for ever.
  GAMELAUNCHER::CommonChannelParts Parts() { return PartsFor(&host); }

  // Opens the launcher window and hands it to the state.
  void OpenWindow(GAMELAUNCHER::CommonChannelState& state);
  // Every message posted to the window so far has been handled.
  void Settle();
  std::wstring Label(const wchar_t* name);

  RecordingChannelHost host;
  RecordingChannelHost windowHost;  // the window's, apart from what the state asks
  std::vector<int> refreshes;  // outlives the window, which deletes itself
};

}  // namespace kit
