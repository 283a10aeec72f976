// The launcher window of the hall channels: one window, whose rows differ only in class name,
// skin, close-button kind and picture buttons, and whose linked halls differ only in how it reacts
// to their link's failure (hall_link_reactions.h). A link lost after a refusal whose reaction began
// the end, or a notice that ends the launcher, adds nothing to it until the hall accepts a login;
// after a refusal that began nothing, or an accepted login, a loss reacts as its own rule says. It
// waits for the hall on the retry timer (the first tick after the hall reported itself connected
// starts the program), bounded by the connect timeout when the reactions say so, and ignores the
// title bar's close (Alt+F4): the player leaves through "closebtn".
//
// Threads: UI thread, apart from the setters LauncherWndBase lets any thread call.
#pragma once

#include <memory>
#include <string>

#include "channels/shared/windows/hall_link_reactions.h"
#include "channels/shared/windows/hall_wnd_row.h"
#include "core/app/windows/launcher_wnd_base.h"

namespace GAMELAUNCHER {

class HallLauncherWnd : public LauncherWndBase {
 public:
  // row: the channel's, kept for the window's life (a constant of its settings); link: its hall
  // link's reactions; host: null takes the application's.
  explicit HallLauncherWnd(const HallWndRow& row, const HallLinkReactions& link = kHallNoticeReactions,
                           LauncherWndHost* host = nullptr);

  const HallWndRow& row() const { return row_; }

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
  // True when it began the end, or a notice whose close ends the launcher.
  bool React(HallLinkReaction reaction);
  void PlacePictureButton(const wchar_t* name, const RECT& rect, const wchar_t* picture);
  void OnCloseClick(DuiLib::TNotifyUI& msg);
  void OnRetryClick(DuiLib::TNotifyUI& msg);
  void OnDirectPlayClick(DuiLib::TNotifyUI& msg);
  void OnServiceClick(DuiLib::TNotifyUI& msg);
  void OnJoinClick(DuiLib::TNotifyUI& msg);

  const HallWndRow& row_;
  const HallLinkReactions link_;
  bool hallConnected_ = false;
  // A refusal since the last accepted login began the end or an ending notice: a loss adds nothing.
  bool refusalEnds_ = false;

  DUI_DECLARE_MESSAGE_MAP()
};

// The window of the row, for the channel table's window factories.
std::unique_ptr<LauncherWndBase> NewHallLauncherWnd(const HallWndRow& row,
                                                    const HallLinkReactions& link = kHallNoticeReactions);

}  // namespace GAMELAUNCHER
