// The Epic channel in this process: a temporary installation "inst/app/" (custom.dat on demand),
// an application stand-in that records the exits, message boxes, program starts and instance
// bindings, and the repository's skins.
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

// The application as the state, the window and the window's extra services see it.
class RecordingApp : public kit::RecordingChannelHost, public kit::IdleWndHost, public EpicWndApp {
 public:
  // Recorded whether the state or the window asks.
  void ExitApp(bool exitNow, bool notifyChannel) override {
    kit::RecordingChannelHost::ExitApp(exitNow, notifyChannel);
  }
  HWND GetGameWnd() const override { return kit::RecordingChannelHost::GetGameWnd(); }
  void ShowMsgBox(std::wstring title, std::wstring content, std::wstring applyText, std::wstring cancelText, HWND owner,
                  std::wstring skin, MsgBoxCallback callback, int userValue) override {
    kit::RecordingChannelHost::ShowMsgBox(std::move(title), std::move(content), std::move(applyText),
                                          std::move(cancelText), owner, std::move(skin), std::move(callback),
                                          userValue);
  }

  // EpicWndApp.
  void StartProgram() override { ++programStarts; }
  void BindInstanceWnd(HWND window) override { boundWnds.push_back(window); }

  int programStarts = 0;
  std::vector<HWND> boundWnds;
};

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

  RecordingApp app;
};

}  // namespace GAMELAUNCHER
