// Stand-ins for the application as a channel context, a channel state and a launcher window see it
// in a test's process.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/app/context/channel_host.h"
#include "core/app/windows/launcher_wnd_host.h"

namespace kit {

// A message box as the host was asked to show it.
struct ShownBox {
  std::wstring title;
  std::wstring content;
  std::wstring applyText;
  std::wstring cancelText;
  HWND owner = nullptr;
  std::wstring skin;
  GAMELAUNCHER::MsgBoxCallback callback;
};

struct ExitRequest {
  bool exitNow = false;
  bool notifyChannel = false;

  bool operator==(const ExitRequest& other) const {
    return exitNow == other.exitNow && notifyChannel == other.notifyChannel;
  }
};

void PrintTo(const ExitRequest& exit, std::ostream* out);

// Records the exits, message boxes and Epic relaunch addresses asked of it. Reports go to the
// reporter and warning monitor given, by default the process's.
class RecordingChannelHost : public GAMELAUNCHER::ChannelHost {
 public:
  RecordingChannelHost();
  RecordingChannelHost(GAMELAUNCHER::ReportMgr& reports, GAMELAUNCHER::MonitorWarnMgr& monitor);

  void ExitApp(bool exitNow, bool notifyChannel) override { exits.push_back({exitNow, notifyChannel}); }
  HWND GetMainWnd() const override { return mainWnd; }
  GAMELAUNCHER::LauncherWndBase* GetMainWndObject() const override { return mainWndObject; }
  HWND GetGameWnd() const override { return gameWnd; }
  void ShowMsgBox(std::wstring title, std::wstring content, std::wstring applyText, std::wstring cancelText, HWND owner,
                  std::wstring skin, GAMELAUNCHER::MsgBoxCallback callback, int) override {
    boxes.push_back({std::move(title), std::move(content), std::move(applyText), std::move(cancelText), owner,
                     std::move(skin), std::move(callback)});
  }
  void SetEpicRelaunchUrl(const GAMELAUNCHER::GameConfig& game) override { epicNamespaces.push_back(game.brandSdkUrl); }
  const std::wstring& GetLogPath() const override { return logPath; }
  std::string GetLanguage() const override { return "en"; }
  const std::shared_ptr<GAMELAUNCHER::ReportContextTexts>& reportContext() const override { return texts_; }
  GAMELAUNCHER::ReportMgr& reports() const override { return reports_; }
  GAMELAUNCHER::MonitorWarnMgr& monitor() const override { return monitor_; }

  std::vector<ExitRequest> exits;
  std::vector<ShownBox> boxes;
  std::vector<std::string> epicNamespaces;
  HWND mainWnd = nullptr;
  GAMELAUNCHER::LauncherWndBase* mainWndObject = nullptr;
  HWND gameWnd = nullptr;
  std::wstring logPath = L"/logs/main_run_log.txt";

 private:
  GAMELAUNCHER::ReportMgr& reports_;
  GAMELAUNCHER::MonitorWarnMgr& monitor_;
  std::shared_ptr<GAMELAUNCHER::ReportContextTexts> texts_ = std::make_shared<GAMELAUNCHER::ReportContextTexts>();
};

// The launcher window needs nothing of its application here.
struct IdleWndHost : GAMELAUNCHER::LauncherWndHost {
  uint16_t GetStatus() const override { return 0; }
  void ExitApp(bool, bool) override {}
  bool IsGameExeInstalled() const override { return false; }
  HWND GetGameWnd() const override { return nullptr; }
  void BringGameToFront() override {}
  void ShowGameWnds(bool) override {}
  void CloseGame() override {}
  void ShowMsgBox(std::wstring, std::wstring, std::wstring, std::wstring, HWND, std::wstring,
                  GAMELAUNCHER::MsgBoxCallback, int) override {}
  std::vector<GAMELAUNCHER::CommandRecord> TakeCommandRecords() override { return {}; }
};

}  // namespace kit
