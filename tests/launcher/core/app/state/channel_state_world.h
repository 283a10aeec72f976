// A common channel state in a temporary installation "inst/app/": a test channel that accepts its
// command line, a host that records the message boxes, and the plain launcher window on the
// repository's skin, whose labels show what the state set.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/app/context/channel_host.h"
#include "core/app/state/common_channel_state.h"
#include "core/app/windows/common_launcher_wnd.h"
#include "state/skinned_installation.h"

namespace GAMELAUNCHER {

struct ShownNotice {
  std::wstring title;
  std::wstring content;
  std::wstring applyText;
  std::wstring cancelText;
  HWND owner = nullptr;
  std::wstring skin;
};

class NoticeHost : public ChannelHost {
 public:
  void ExitApp(bool exitNow, bool notifyChannel) override { exits.push_back({exitNow, notifyChannel}); }
  HWND GetMainWnd() const override { return mainWnd; }
  void ShowMsgBox(std::wstring title, std::wstring content, std::wstring applyText, std::wstring cancelText, HWND owner,
                  std::wstring skin, MsgBoxCallback, int) override {
    notices.push_back({title, content, applyText, cancelText, owner, skin});
  }
  void SetEpicRelaunchUrl(const GameConfig&) override {}
  const std::wstring& GetLogPath() const override { return logPath_; }
  std::string GetLanguage() const override { return "en"; }
  const std::shared_ptr<ReportContextTexts>& reportContext() const override { return texts_; }
  ReportMgr& reports() const override { return ReportMgr::GetInstance(); }
  MonitorWarnMgr& monitor() const override { return MonitorWarnMgr::GetInstance(); }

  std::vector<std::pair<bool, bool>> exits;
  std::vector<ShownNotice> notices;
  HWND mainWnd = nullptr;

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

// The plain launcher window, telling which refreshes it handled.
class RefreshLoggingWnd : public CommonLauncherWnd {
 public:
  RefreshLoggingWnd(LauncherWndHost& host, std::vector<int>& refreshes)
      : CommonLauncherWnd(&host), refreshes_(refreshes) {}

 protected:
  void RefreshProgress(const int& mask) override {
    refreshes_.push_back(mask);
    CommonLauncherWnd::RefreshProgress(mask);
  }

 private:
  std::vector<int>& refreshes_;
};

// A channel whose command line is always fine, so Init shows the common part alone.
class TestChannelState : public CommonChannelState {
 public:
  using CommonChannelState::CommonChannelState;
  bool HandleArgs(int*, ChannelContext*) override { return true; }
};

class ChannelStateWorld : public SkinnedInstallation {
 public:
  ~ChannelStateWorld() { CloseWindow(); }

  // The state's parts: this installation, this host, an updater check that waits for ever.
  CommonChannelParts Parts() { return PartsFor(&host); }

  // Opens the launcher window and hands it to the state.
  void OpenWindow(CommonChannelState& state);
  // Every message posted to the window so far has been handled.
  void Settle();
  std::wstring Label(const wchar_t* name);

  NoticeHost host;
  IdleWndHost windowHost;
  std::vector<int> refreshes;  // outlives the window, which deletes itself
};

}  // namespace GAMELAUNCHER
