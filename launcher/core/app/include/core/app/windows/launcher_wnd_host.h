// What a launcher window asks of the application it runs in. The launcher's own comes from
// LauncherApp; tests give their own.
//
// Threads: UI thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/app/app/msg_box_wnd.h"
#include "core/base/guard/command_record.h"
#include "windows.h"

namespace GAMELAUNCHER {

class LauncherWndBase;

class LauncherWndHost {
 public:
  virtual ~LauncherWndHost() = default;

  // The index into the status texts; below kGameRunningStatus the game is not running.
  virtual uint16_t GetStatus() const = 0;
  virtual void ExitApp(bool exitNow, bool notifyChannel) = 0;
  virtual bool IsGameExeInstalled() const = 0;
  // The game's main window, or null.
  virtual HWND GetGameWnd() const = 0;
  virtual void BringGameToFront() = 0;
  virtual void ShowGameWnds(bool show) = 0;
  // Closes the game's windows without killing the game.
  virtual void CloseGame() = 0;
  // A modeless message box; returns at once.
  virtual void ShowMsgBox(std::wstring title, std::wstring content, std::wstring applyText, std::wstring cancelText,
                          HWND owner, std::wstring skin, MsgBoxCallback callback, int userValue) = 0;
  // The command lines second launches handed over since the last call, oldest first.
  virtual std::vector<CommandRecord> TakeCommandRecords() = 0;
  // The window is being destroyed, however that came about: whoever keeps it forgets it. A host
  // that keeps no window has nothing to do.
  virtual void OnLauncherWndDestroyed(LauncherWndBase& /*window*/) {}
};

// The process's application as a window host.
LauncherWndHost& AppLauncherWndHost();

}  // namespace GAMELAUNCHER
