// Stand-ins for the application as a channel state and its launcher window see it in this process.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/app/context/channel_host.h"
#include "core/app/windows/launcher_wnd_host.h"

namespace GAMELAUNCHER {

// A message box as the host was asked to show it.
struct ShownBox {
  std::wstring title;
  std::wstring content;
  std::wstring applyText;
  std::wstring cancelText;
  HWND owner = nullptr;
  std::wstring skin;
  MsgBoxCallback callback;
};

// Records the exits and message boxes asked of it; reports go to the process's reporter and
// warning monitor.
class RecordingChannelHost : public ChannelHost {
 public:
  void ExitApp(bool exitNow, bool notifyChannel) override { exits.emplace_back(exitNow, notifyChannel); }
  HWND GetMainWnd() const override { return mainWnd; }
  LauncherWndBase* GetMainWndObject() const override { return nullptr; }
  HWND GetGameWnd() const override { return gameWnd; }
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

  std::vector<std::pair<bool, bool>> exits;
  std::vector<ShownBox> boxes;
  HWND mainWnd = nullptr;
  HWND gameWnd = nullptr;

 private:
  std::wstring logPath_;
  std::shared_ptr<ReportContextTexts> texts_ = std::make_shared<ReportContextTexts>();
};

// The launcher window needs nothing of its application here.
struct IdleWndHost : LauncherWndHost {
  uint16_t GetStatus() const override { return 0; }
  void ExitApp(bool, bool) override {}
  bool IsGameExeInstalled() const override { return false; }
  HWND GetGameWnd() const override { return nullptr; }
  void BringGameToFront() override {}
  void ShowGameWnds(bool) override {}
  void CloseGame() override {}
  std::vector<CommandRecord> TakeCommandRecords() override { return {}; }
};

}  // namespace GAMELAUNCHER
