// A stand-in for the application as a channel sees it in a test's process: its channel context and
// state (ChannelHost) and its launcher window (LauncherWndHost).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/app/app/exit_codes.h"
#include "core/app/context/channel_host.h"
#include "core/app/start/game_start_bridge.h"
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
  bool modal = false;
  bool oneButton = false;                               // modal boxes only
  std::thread::id thread = std::this_thread::get_id();  // the thread that asked for it
};

struct ExitRequest {
  bool exitNow = false;
  bool notifyChannel = false;

  bool operator==(const ExitRequest& other) const {
    return exitNow == other.exitNow && notifyChannel == other.notifyChannel;
  }
};

void PrintTo(const ExitRequest& exit, std::ostream* out);

// A window the instance guard was told to post a second launch's messages to.
struct InstanceBinding {
  HWND window = nullptr;
  int activateMessage = 0;
  int commandLineMessage = 0;

  bool operator==(const InstanceBinding& other) const {
    return window == other.window && activateMessage == other.activateMessage &&
           commandLineMessage == other.commandLineMessage;
  }
};

void PrintTo(const InstanceBinding& binding, std::ostream* out);

// Records what it is asked to do: the exits, the message boxes (which it does not show), the
// instance bindings, the exit code, the post-exit addresses, and every other action in
// `calls`, in order ("StartProgram", "CloseGame(1)", "RestartApp(-x)", "SwitchLanguage(fr)"...).
// What it is asked to tell comes from its public fields. Reports go to the reporter and warning
// monitor given, by default the process's.
class RecordingChannelHost : public GAMELAUNCHER::ChannelHost, public GAMELAUNCHER::LauncherWndHost {
 public:
  RecordingChannelHost();
  RecordingChannelHost(GAMELAUNCHER::ReportMgr& reports, GAMELAUNCHER::MonitorWarnMgr& monitor);

  // How often `calls` holds the call.
  int Count(const std::string& call) const;

  // Both.
  HWND GetMainWnd() const override { return mainWnd; }
  HWND CreateMainWnd() override;
  void BindInstanceWnd(HWND window, int activateMessage, int commandLineMessage) override {
    bindings.push_back({window, activateMessage, commandLineMessage});
  }
  HWND GetGameWnd() const override { return gameWnd; }
  DWORD GetGamePid() const override { return gamePid; }
  void CloseGame(bool kill) override;
  void StartProgram() override { calls.push_back("StartProgram"); }
  bool StartGame() override;
  void ExitApp(bool exitNow, bool notifyChannel) override { exits.push_back({exitNow, notifyChannel}); }
  void ReportQuitAndExit(bool exitNow, bool notifyChannel) override;
  void RestartApp(std::wstring arguments) override;
  void SetExitCode(int32_t code) override { exitCode = code; }
  void ShowMsgBox(std::wstring title, std::wstring content, std::wstring applyText, std::wstring cancelText, HWND owner,
                  std::wstring skin, GAMELAUNCHER::MsgBoxCallback callback, int userValue) override;
  void ShowModalMsgBox(std::wstring title, std::wstring content, std::wstring applyText, std::wstring cancelText,
                       HWND owner, std::wstring skin, GAMELAUNCHER::MsgBoxCallback callback, int userValue,
                       bool oneButton) override;
  std::wstring GetWorkDir() const override { return workDir; }
  bool IsMultiOpen() const override { return multiOpen; }
  void ReportHardwareInfo() override { calls.push_back("ReportHardwareInfo"); }
  std::string GetLanguage() const override { return language; }
  std::string GetWebLocale() const override { return webLocale; }
  size_t GetLanguageList(std::map<std::string, std::wstring>& names, std::vector<std::string>& order) const override;
  // Switches `language` when the code is in languageNames and not the current one.
  bool SwitchLanguage(const std::string& code) override;

  // The channel context's.
  GAMELAUNCHER::LauncherWndBase* GetMainWndObject() const override { return mainWndObject; }
  // Hands the text to `gameStart`; false without one.
  bool PostGameEvent(std::string text) override { return gameStart && gameStart->PostEvent(std::move(text)); }
  void SetPostExitUrl(std::string url) override { postExitUrls.push_back(std::move(url)); }
  const std::wstring& GetLogPath() const override { return logPath; }
  const std::shared_ptr<GAMELAUNCHER::ReportContextTexts>& reportContext() const override { return texts_; }
  GAMELAUNCHER::ReportMgr& reports() const override { return reports_; }
  GAMELAUNCHER::MonitorWarnMgr& monitor() const override { return monitor_; }

  // The window's.
  uint16_t GetStatus() const override { return status; }
  bool IsGameExeInstalled() const override { return gameInstalled; }
  void BringGameToFront() override { calls.push_back("BringGameToFront"); }
  void ShowGameWnds(bool show) override { calls.push_back(show ? "ShowGameWnds(1)" : "ShowGameWnds(0)"); }
  std::vector<GAMELAUNCHER::CommandRecord> TakeCommandRecords() override { return std::exchange(commandRecords, {}); }

  // What it was asked to do.
  std::vector<ExitRequest> exits;
  std::vector<ShownBox> boxes;
  std::vector<InstanceBinding> bindings;
  std::vector<std::string> calls;
  int32_t exitCode = GAMELAUNCHER::kExitUnset;
  std::vector<std::string> postExitUrls;

  // What it tells.
  HWND mainWnd = nullptr;  // also what CreateMainWnd returns
  GAMELAUNCHER::LauncherWndBase* mainWndObject = nullptr;
  std::shared_ptr<GAMELAUNCHER::GameStartBridge> gameStart;  // where the game's events go
  HWND gameWnd = nullptr;
  DWORD gamePid = 0;
  std::wstring workDir = L"/inst/app/";
  bool multiOpen = false;
  std::string language = "en";
  std::string webLocale = "en-US";
  std::map<std::string, std::wstring> languageNames;
  std::vector<std::string> languageOrder;
  std::wstring logPath = L"/logs/main_run_log.txt";
  uint16_t status = 0;
  bool gameInstalled = false;
  std::vector<GAMELAUNCHER::CommandRecord> commandRecords;  // handed out once

 private:
  GAMELAUNCHER::ReportMgr& reports_;
  GAMELAUNCHER::MonitorWarnMgr& monitor_;
  std::shared_ptr<GAMELAUNCHER::ReportContextTexts> texts_ = std::make_shared<GAMELAUNCHER::ReportContextTexts>();
};

}  // namespace kit
