// The plain launcher window on the repository's skin, driven by a host the test controls, and
// recording what reaches its hooks.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/app/windows/common_launcher_wnd.h"
#include "kit/recording_channel_host.h"

namespace GAMELAUNCHER {

// What the window's hooks saw; outlives the window, which deletes itself.
struct ProbeLog {
  std::vector<int> refreshes;
  int windowInits = 0;
  int languageChanges = 0;
  std::vector<std::wstring> commandLines;
  std::vector<std::string> hall;
  bool deleted = false;
};

class LauncherWndProbe : public CommonLauncherWnd {
 public:
  LauncherWndProbe(kit::RecordingChannelHost& host, ProbeLog& log, bool keepCloseButton)
      : CommonLauncherWnd(&host), log_(log) {
    keepCloseButton_ = keepCloseButton;
  }
  ~LauncherWndProbe() override { log_.deleted = true; }

 protected:
  void RefreshProgress(const int& mask) override {
    log_.refreshes.push_back(mask);
    CommonLauncherWnd::RefreshProgress(mask);
  }
  void OnWindowInit() override {
    ++log_.windowInits;
    CommonLauncherWnd::OnWindowInit();
  }
  void OnLanguageChanged() override { ++log_.languageChanges; }
  void OnCommandLine(std::wstring cmdLine) override { log_.commandLines.push_back(std::move(cmdLine)); }
  void OnHallConnect(const bool& ok) override { log_.hall.push_back(ok ? "connect(1)" : "connect(0)"); }
  void OnHallDisconnect(const bool& was) override { log_.hall.push_back(was ? "lost(1)" : "lost(0)"); }
  void OnActionRetry() override { log_.hall.push_back("retry"); }
  // The test's pump goes on after the window.
  void OnWndDestroy() override {}

 private:
  ProbeLog& log_;
};

}  // namespace GAMELAUNCHER
