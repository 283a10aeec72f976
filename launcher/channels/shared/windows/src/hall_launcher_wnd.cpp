#include "channels/shared/windows/hall_launcher_wnd.h"

#include <cstdio>
#include <utility>

#include "core/app/app/exit_codes.h"
#include "core/app/windows/window_messages.h"
#include "support/shell/url_opening.h"

namespace GAMELAUNCHER {
namespace {

// The picture holds the normal face in its left half and the hot face in its right half.
std::wstring PictureFace(const wchar_t* picture, LONG left, LONG width, LONG height) {
  wchar_t text[160];
  std::swprintf(text, std::size(text), L"file='%ls' source='%ld,%ld,%ld,%ld'", picture, left, 0L, left + width, height);
  return text;
}

}  // namespace

DUI_BEGIN_MESSAGE_MAP(HallLauncherWnd, LauncherWndBase)
DUI_ON_CLICK_CTRNAME(L"closebtn", OnCloseClick)
DUI_ON_CLICK_CTRNAME(L"retrybtn", OnRetryClick)
DUI_ON_CLICK_CTRNAME(L"directPlayBtn", OnDirectPlayClick)
DUI_ON_CLICK_CTRNAME(L"servicebtn", OnServiceClick)
DUI_ON_CLICK_CTRNAME(L"joinbtn", OnJoinClick)
DUI_END_MESSAGE_MAP()

HallLauncherWnd::HallLauncherWnd(const HallWndRow& row, const HallLinkReactions& link, LauncherWndHost* host)
    : LauncherWndBase(host), row_(row), link_(link) {
  keepCloseButton_ = row_.keepCloseButton;
  // The player leaves through "closebtn" only.
  ignoreSystemClose_ = true;
}

bool HallLauncherWnd::CreateWnd(std::shared_ptr<WndConfig> config) {
  LauncherWndBase::CreateWnd(std::move(config));
  return CreatePopupWindow();
}

void HallLauncherWnd::ShowLauncher(const bool& show) {
  DV_CHECK_THREAD(uiThread(), "HallLauncherWnd");
  if (!row_.alwaysHidden) {
    LauncherWndBase::ShowLauncher(show);
    return;
  }
  if (IsWindow(m_hWnd)) ShowWindow(false);
}

void HallLauncherWnd::InitWindow() {
  LauncherWndBase::InitWindow();
  host().BindInstanceWnd(m_hWnd, kActivateMessage, kCommandLineMessage);
}

LRESULT HallLauncherWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  return HandleLauncherMessage(uMsg, wParam, lParam, bHandled);
}

void HallLauncherWnd::OnHallConnect(const bool& ok) {
  hallConnected_ = ok;
  if (ok) {
    // The hall accepted the login: a loss from now on reacts as its own rule says.
    refusalEnds_ = false;
    return;
  }
  if (React(link_.refused)) refusalEnds_ = true;
}

void HallLauncherWnd::OnHallDisconnect(const bool& wasConnected) {
  hallConnected_ = false;
  StopStartPoll();
  // The refusal's notice, or the end it began, ends the launcher: a second notice, or another
  // exit code, would only hide it. A refusal that began nothing leaves the loss its own reaction.
  if (refusalEnds_) return;
  React(wasConnected ? link_.lostLate : link_.lostEarly);
}

void HallLauncherWnd::OnActionRetry() {
  StartRetryTimer();
  if (link_.waitEnds) StartConnectTimeout();
}

bool HallLauncherWnd::React(HallLinkReaction reaction) {
  switch (reaction) {
    case HallLinkReaction::kGoOn:
      return false;
    case HallLinkReaction::kNotice:
      ShowExitNotice(L"disconnect");
      return true;
    case HallLinkReaction::kEndUnlessGameRuns:
      if (host().GetGamePid() != 0) return false;
      ExitWithNotice(kExitHallLinkLost, L"disconnect");
      return true;
    case HallLinkReaction::kEnd:
      ExitWithNotice(kExitHallLinkLost, L"disconnect");
      return true;
  }
  return false;
}

void HallLauncherWnd::OnReadyToStart() {
  if (row_.reportsHardware) host().ReportHardwareInfo();
  host().StartProgram();
}

void HallLauncherWnd::OnWindowInit() {
  LauncherWndBase::OnWindowInit();
  // Without the keep flag the close button belongs to the error layout alone.
  if (DuiLib::CControlUI* closeButton = m_pm.FindControl(L"closebtn")) closeButton->SetVisible(row_.keepCloseButton);
  if (row_.pictures == HallPictureButtons::None) return;
  PlacePictureButton(L"servicebtn", wndConfig().wnd_btn_service_rc, L"img_main_btn_service");
  PlacePictureButton(L"joinbtn", wndConfig().wnd_btn_joinqq_rc, L"img_main_btn_joinqq");
}

void HallLauncherWnd::PlacePictureButton(const wchar_t* name, const RECT& rect, const wchar_t* picture) {
  DuiLib::CControlUI* control = m_pm.FindControl(name);
  if (control == nullptr) return;
  control->SetPos(rect, true);
  if (row_.pictures != HallPictureButtons::Images) return;
  auto* button = dynamic_cast<DuiLib::CButtonUI*>(control);
  if (button == nullptr) return;
  const LONG width = rect.right - rect.left;
  const LONG height = rect.bottom - rect.top;
  button->SetNormalImage(PictureFace(picture, 0, width, height).c_str());
  const std::wstring hot = PictureFace(picture, width, width, height);
  button->SetHotImage(hot.c_str());
  button->SetPushedImage(hot.c_str());
}

void HallLauncherWnd::OnCloseClick(DuiLib::TNotifyUI& /*msg*/) {
  switch (row_.close) {
    case HallCloseKind::KillGameReportQuit:
      host().CloseGame(true);
      host().ReportQuitAndExit(true, true);
      break;
    case HallCloseKind::ReportQuit:
      host().ReportQuitAndExit(true, true);
      break;
    case HallCloseKind::Exit:
      host().ExitApp(true, true);
      break;
  }
}

void HallLauncherWnd::OnRetryClick(DuiLib::TNotifyUI& /*msg*/) {
  // Back from the error layout to the progress, then the whole start again.
  PostRefresh(0);
  host().StartProgram();
}

void HallLauncherWnd::OnDirectPlayClick(DuiLib::TNotifyUI& /*msg*/) { host().StartGame(); }

void HallLauncherWnd::OnServiceClick(DuiLib::TNotifyUI& /*msg*/) {
  if (row_.pictures == HallPictureButtons::PlacedLinks) OpenWebAddress(wndConfig().service_url);
}

void HallLauncherWnd::OnJoinClick(DuiLib::TNotifyUI& /*msg*/) {
  if (row_.pictures == HallPictureButtons::PlacedLinks) OpenWebAddress(wndConfig().join_url);
}

std::unique_ptr<LauncherWndBase> NewHallLauncherWnd(const HallWndRow& row, const HallLinkReactions& link) {
  return std::make_unique<HallLauncherWnd>(row, link);
}

}  // namespace GAMELAUNCHER
