// What a channel (its state and its launcher window) asks of the application: the windows, the
// game, the start, the end of the run and its exit code, the message boxes, the installation and
// the languages. ChannelHost and LauncherWndHost add what only a state or a window asks.
//
// Threads: UI thread, except GetWorkDir, GetLanguage and GetWebLocale, which read values fixed at
// start-up and may be called from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/app/app/msg_box_wnd.h"
#include "windows.h"

namespace GAMELAUNCHER {

class AppServices {
 public:
  virtual ~AppServices() = default;

  // The launcher's main window; null when there is none (message boxes then use the desktop).
  virtual HWND GetMainWnd() const = 0;
  // Creates the channel's launcher window once; its handle, null when there is none.
  virtual HWND CreateMainWnd() = 0;
  // A second launch posts its activate and command-line messages to the window; a later call
  // replaces it. Launcher windows pass 0x502 and 0x503.
  virtual void BindInstanceWnd(HWND window, int activateMessage, int commandLineMessage) = 0;

  // The running game's first window; null before it appeared and after the game is gone.
  virtual HWND GetGameWnd() const = 0;
  // The running game's process id; 0 when none.
  virtual DWORD GetGamePid() const = 0;
  // kill true ends the game's process; false asks its first window to close.
  virtual void CloseGame(bool kill) = 0;
  // Report 80002, then the update check (when the channel shows the start progress) and the game
  // start.
  virtual void StartProgram() = 0;
  // The game start without the update check; true.
  virtual bool StartGame() = 0;

  // exitNow false hides the launcher window; true runs the orderly exit once, which tells the
  // channel when notifyChannel is set. The exit code stays as it was.
  virtual void ExitApp(bool exitNow, bool notifyChannel) = 0;
  // Report 80016 (left midway), then ExitApp.
  virtual void ReportQuitAndExit(bool exitNow, bool notifyChannel) = 0;
  // The orderly exit, after which the launcher starts again with the arguments.
  virtual void RestartApp(std::wstring arguments) = 0;
  // What the process returns once its loop has ended (exit_codes.h); the only way to change it.
  virtual void SetExitCode(int32_t code) = 0;

  // A modeless box: returns at once. The box still open is destroyed first, without its callback.
  virtual void ShowMsgBox(std::wstring title, std::wstring content, std::wstring applyText, std::wstring cancelText,
                          HWND owner, std::wstring skin, MsgBoxCallback callback, int userValue) = 0;
  // A modal box, centred: returns after it closed and its callback ran. oneButton hides the
  // cancel control.
  virtual void ShowModalMsgBox(std::wstring title, std::wstring content, std::wstring applyText,
                               std::wstring cancelText, HWND owner, std::wstring skin, MsgBoxCallback callback,
                               int userValue, bool oneButton) = 0;

  // The folder that holds hardConfig.ini and the other files of the installation, with its
  // trailing separator.
  virtual std::wstring GetWorkDir() const = 0;
  // The instance guard lets several launchers run.
  virtual bool IsMultiOpen() const = 0;
  // The hardware report of this launch, when its throttle allows; returns at once.
  virtual void ReportHardwareInfo() = 0;

  // The current UI language code.
  virtual std::string GetLanguage() const = 0;
  // The current language's locale for web requests; "" when it has none.
  virtual std::string GetWebLocale() const = 0;
  // Copies the language table: code to display name, and the codes in display order.
  virtual size_t GetLanguageList(std::map<std::string, std::wstring>& names, std::vector<std::string>& order) const = 0;
  // True when the code is known and not the current one, after the texts were switched.
  virtual bool SwitchLanguage(const std::string& code) = 0;
};

}  // namespace GAMELAUNCHER
