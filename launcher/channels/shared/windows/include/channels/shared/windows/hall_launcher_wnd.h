// The launcher window of the hall channels: one window, whose rows differ only in class name,
// skin, close-button kind and picture buttons. It waits for the hall on the retry timer (the
// first tick after the hall reported itself connected starts the program), ends the launcher
// through the "disconnect" notice when the hall refused or was never reached, and ignores the
// title bar's close (Alt+F4): the player leaves through "closebtn".
//
// Threads: UI thread, apart from the setters LauncherWndBase lets any thread call.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "core/app/windows/launcher_wnd_base.h"

namespace GAMELAUNCHER {

enum class HallWndKind {
  GameHall2144,
  GameHall2144Flash,
  GameHallLenovo,
  GameHallGuangFan,
  GameHallSwjoy,
  XinYou173,
  GameHall360,
  Game360Ver2,
  WangYou,
  TencentLobby,
  Kovex,
  Veltrove,
  DravonPC,
  GameHallDravon,
  GameHallDvT3,
  DmmLobby,
  R2Games,
  GameHallMobileGame,
  MicrosoftStore,
};

// What "closebtn" does.
enum class HallCloseKind {
  ReportQuit,          // report that the player left midway, then the exit through the channel
  KillGameReportQuit,  // end the game's process first
  Exit,                // the exit through the channel, without the report
};

// What the window does with "servicebtn" and "joinbtn".
enum class HallPictureButtons {
  None,         // leaves them as the skin has them
  Images,       // places them and gives them the two-face pictures
  PlacedLinks,  // places them; a click opens the configured service or join address
};

struct HallWndRow {
  HallWndKind kind;
  const wchar_t* className;  // also the window-class name
  const wchar_t* skin;
  bool keepCloseButton;
  HallPictureButtons pictures;
  HallCloseKind close;
  bool alwaysHidden;     // a request to show it leaves it hidden
  bool reportsHardware;  // the hardware report just before the program starts
};

// Every row, in the order of HallWndKind.
const HallWndRow* HallWndRows(size_t* count);
const HallWndRow& HallWndRowOf(HallWndKind kind);

class HallLauncherWnd : public LauncherWndBase {
 public:
  // host: null takes the application's.
  explicit HallLauncherWnd(HallWndKind kind, LauncherWndHost* host = nullptr);

  // A borderless pop-up, shown unless the settings hide it; true when the window exists.
  bool CreateWnd(std::shared_ptr<WndConfig> config) override;
  void ShowLauncher(const bool& show) override;

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return row_.className; }
  std::wstring GetSkinFile() override { return row_.skin; }
  void InitWindow() override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnHallConnect(const bool& ok) override;
  void OnHallDisconnect(const bool& wasConnected) override;
  void OnActionRetry() override;
  void OnWindowInit() override;
  bool IsReadyToStart() const override { return hallConnected_; }
  void OnReadyToStart() override;

 private:
  void PlacePictureButton(const wchar_t* name, const RECT& rect, const wchar_t* picture);
  void OnCloseClick(DuiLib::TNotifyUI& msg);
  void OnRetryClick(DuiLib::TNotifyUI& msg);
  void OnDirectPlayClick(DuiLib::TNotifyUI& msg);
  void OnServiceClick(DuiLib::TNotifyUI& msg);
  void OnJoinClick(DuiLib::TNotifyUI& msg);

  const HallWndRow& row_;
  bool hallConnected_ = false;

  DUI_DECLARE_MESSAGE_MAP()
};

// The window of the row, for the channel table's window factories.
std::unique_ptr<LauncherWndBase> NewHallLauncherWnd(HallWndKind kind, LauncherWndHost* host = nullptr);

}  // namespace GAMELAUNCHER
