// The Epic channel in this process: a temporary installation "inst/app/" (custom.dat on demand),
// an application stand-in that records the exits, message boxes, program starts and instance
// bindings, and the repository's skins.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "channels/store/epic/epic_channel_state.h"
#include "channels/store/epic/epic_launcher_wnd.h"
#include "core/app/context/channel_host.h"
#include "core/app/windows/launcher_wnd_host.h"
#include "state/skinned_installation.h"

namespace GAMELAUNCHER {

struct ShownBox {
  std::wstring title;
  std::wstring content;
  std::wstring applyText;
  std::wstring cancelText;
  HWND owner = nullptr;
  std::wstring skin;
  MsgBoxCallback callback;
};

// The application as the state, the window and the window's extra services see it.
class RecordingApp : public ChannelHost, public LauncherWndHost, public EpicWndApp {
 public:
  // ChannelHost and LauncherWndHost.
  void ExitApp(bool exitNow, bool notifyChannel) override { exits.emplace_back(exitNow, notifyChannel); }
  HWND GetMainWnd() const override { return mainWnd; }
  void ShowMsgBox(std::wstring title, std::wstring content, std::wstring applyText, std::wstring cancelText, HWND owner,
                  std::wstring skin, MsgBoxCallback callback, int) override {
    boxes.push_back({title, content, applyText, cancelText, owner, skin, std::move(callback)});
  }
  void SetEpicRelaunchUrl(const GameConfig&) override {}
  const std::wstring& GetLogPath() const override { return logPath_; }
  std::string GetLanguage() const override { return "en"; }
  const std::shared_ptr<ReportContextTexts>& reportContext() const override { return texts_; }
  ReportMgr& reports() const override { return ReportMgr::GetInstance(); }
  MonitorWarnMgr& monitor() const override { return MonitorWarnMgr::GetInstance(); }

  // LauncherWndHost.
  uint16_t GetStatus() const override { return 0; }
  bool IsGameExeInstalled() const override { return false; }
  HWND GetGameWnd() const override { return nullptr; }
  void BringGameToFront() override {}
  void ShowGameWnds(bool) override {}
  void CloseGame() override {}
  std::vector<CommandRecord> TakeCommandRecords() override { return {}; }

  // EpicWndApp.
  void StartProgram() override { ++programStarts; }
  void BindInstanceWnd(HWND window) override { boundWnds.push_back(window); }

  std::vector<std::pair<bool, bool>> exits;
  std::vector<ShownBox> boxes;
  HWND mainWnd = nullptr;
  int programStarts = 0;
  std::vector<HWND> boundWnds;

 private:
  std::wstring logPath_;
  std::shared_ptr<ReportContextTexts> texts_ = std::make_shared<ReportContextTexts>();
};

class EpicWorld : public SkinnedInstallation {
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
