/*
 * Base for the launcher's main window. The progress, step, description and error setters may be
 * called from any thread: they store texts under textsMutex_ and Post refresh bits. At most one
 * kRefreshMessage is queued at a time, and RefreshProgress applies its merged bits to the skin
 * controls on the UI thread. HandleLauncherMessage dispatches the launcher's private messages and
 * two timers, a retry poll that waits until the subclass is ready to start and a connect timeout
 * that exits with a notice. All other members must run on the UI thread, and the object deletes
 * itself after its final message.
 */
#include "core/app/windows/launcher_wnd_base.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/app/app/exit_codes.h"
#include "core/app/windows/language_text.h"
#include "core/app/windows/window_messages.h"
#include "core/base/guard/command_record.h"
#include "support/log/launcher_log.h"
#include "support/shell/window_front.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// The system-menu close command, SC_CLOSE in the Windows headers.
constexpr WPARAM kSysCommandClose = 0xF060;
constexpr UINT_PTR kRetryTimerId = 3;
// The retry timer calls IsReadyToStart every 50 ms.
constexpr UINT kRetryPeriodMs = 50;
constexpr UINT_PTR kConnectTimeoutTimerId = 4;
// One minute, and the starting value of connectTimeoutMs_.
constexpr UINT kConnectTimeoutMs = 60000;
constexpr DWORD kPopupStyle = WS_POPUPWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DLGFRAME;

// Caps the value at INT_MAX. For example, right 2147483647 and left -2147483648 give a width of
// 4294967295, which becomes 2147483647.
int ClampedToInt(std::int64_t value) {
  return static_cast<int>(std::min<std::int64_t>(value, std::numeric_limits<int>::max()));
}

void SetShown(DuiLib::CControlUI* control, bool shown) {
  if (control) control->SetVisible(shown);
}

}  // namespace

// Without a host the application host is used. config_ starts as an empty configuration, and
// CreateWnd never replaces it with null, so it is never null.
LauncherWndBase::LauncherWndBase(LauncherWndHost* host)
    : host_(host ? *host : AppLauncherWndHost()),
      config_(std::make_shared<const WndConfig>()),
      connectTimeoutMs_(kConnectTimeoutMs) {}

void LauncherWndBase::PostRefresh(const int& mask) { Post(mask); }

void LauncherWndBase::SetProgress(const int& percent) {
  {
    std::lock_guard<std::mutex> lock(textsMutex_);
    // An unchanged percent posts nothing, which keeps frequent progress reports from flooding the
    // window with refreshes.
    if (percent == texts_.percent) return;
    texts_.percent = percent;
    texts_.progress = std::to_wstring(percent) + L"%";
  }
  Post(kRefreshProgress);
}

// Hiding posts a mask of 0. Under Post's merge rule, that clears any pending error bit and still
// queues a refresh that restores the normal layout.
void LauncherWndBase::ShowError(bool show) { Post(show ? kRefreshError : 0); }

void LauncherWndBase::SetStepText(const std::wstring& text) {
  {
    std::lock_guard<std::mutex> lock(textsMutex_);
    if (text == texts_.step) return;
    texts_.step = text;
  }
  Post(kRefreshStep);
}

void LauncherWndBase::SetDescText(const std::wstring& text) {
  {
    std::lock_guard<std::mutex> lock(textsMutex_);
    // Unlike the step and percent setters, this one posts even when the text is unchanged.
    texts_.desc = text;
  }
  Post(kRefreshDesc);
}

bool LauncherWndBase::CreateWnd(std::shared_ptr<WndConfig> config) {
  DV_CHECK_THREAD(uiThread(), "LauncherWndBase");
  // A null config keeps the current one. This always returns true, and subclasses create the
  // actual window after calling it.
  if (config) config_ = std::move(config);
  return true;
}

bool LauncherWndBase::CreatePopupWindow() {
  DV_CHECK_THREAD(uiThread(), "LauncherWndBase");
  const DWORD style = wndVisible() != 0 ? kPopupStyle | WS_VISIBLE : kPopupStyle;
  Create(nullptr, title().c_str(), style, WS_EX_LEFT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  return IsWindow(m_hWnd) != FALSE;
}

void LauncherWndBase::ShowLauncher(const bool& show) {
  DV_CHECK_THREAD(uiThread(), "LauncherWndBase");
  if (!IsLive()) return;
  if (show) {
    BringWindowToFront(m_hWnd, false);
  } else {
    ShowWindow(false);
  }
}

void LauncherWndBase::Notify(DuiLib::TNotifyUI& msg) {
  DV_CHECK_THREAD(uiThread(), "LauncherWndBase");
  // Control positions from the configuration are applied only for a visible launcher.
  if (msg.sType == L"windowinit" && wndVisible() != 0) OnWindowInit();
  WndBase::Notify(msg);
}

LRESULT LauncherWndBase::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  DV_CHECK_THREAD(uiThread(), "LauncherWndBase");
  // A close command is always marked handled, so default handling never closes the window. With
  // ignoreSystemClose_ set, the command does nothing at all.
  if (wParam != kSysCommandClose) return WndBase::OnSysCommand(uMsg, wParam, lParam, bHandled);
  bHandled = TRUE;
  if (!ignoreSystemClose_) host_.ExitApp(true, true);
  return 0;
}

void LauncherWndBase::OnFinalMessage(HWND hWnd) {
  DV_CHECK_THREAD(uiThread(), "LauncherWndBase");
  WndBase::OnFinalMessage(hWnd);
  // The window owns itself. After its final message the object is deleted, so nothing may use it
  // afterwards.
  delete this;
}

void LauncherWndBase::InitWindow() {
  DV_CHECK_THREAD(uiThread(), "LauncherWndBase");
  WndBase::InitWindow();
  if (wndVisible() == 0) return;
  // custom.dat's corners may lie anywhere in the int range: the size is worked out in 64 bits.
  const RECT& rect = config_->wnd_rc;
  const std::int64_t width = std::int64_t{rect.right} - rect.left;
  const std::int64_t height = std::int64_t{rect.bottom} - rect.top;
  // An empty or inverted rectangle keeps the size set by the skin.
  if (width > 0 && height > 0) {
    SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, ClampedToInt(width), ClampedToInt(height), SWP_NOZORDER);
  }
  if (IsLive()) SetWindowTextW(m_hWnd, title().c_str());
  // Centering after SetWindowPos means only the rectangle's size is kept from custom.dat, not its
  // position.
  CenterWindow();
}

LRESULT LauncherWndBase::HandleLauncherMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  DV_CHECK_THREAD(uiThread(), "LauncherWndBase");
  // The base sees every message first. Its return value is dropped, and bHandled is set again
  // below for the launcher's own messages.
  WndBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
  switch (uMsg) {
    case WM_TIMER:
      // A timer that is not one of the start-poll timers returns without claiming the message, so
      // bHandled stays as the base left it.
      if (!OnStartPollTick(wParam)) return 0;
      break;
    case WM_CLOSE:
      StopStartPoll();
      OnBeforeClose();
      // Clearing bHandled lets default close handling go on, so the window still closes after the
      // polls stop.
      bHandled = FALSE;
      return 0;
    case WM_DESTROY:
      // The host is told before OnWndDestroy, which by default ends the message loop.
      host_.OnLauncherWndDestroyed(*this);
      OnWndDestroy();
      bHandled = FALSE;
      return 0;
    case kRefreshMessage:
      // Only the low 8 bits of wParam count, and only when this window has no refresh of its own
      // pending (see TakeRefresh).
      RefreshProgress(TakeRefresh(static_cast<int>(wParam & 0xFF)));
      break;
    case kActivateMessage:
      Activate();
      break;
    case kCommandLineMessage:
      TakeCommandLines();
      break;
    case kToFrontMessage:
      if (host_.GetStatus() < kGameRunningStatus) {
        BringWindowToFront(m_hWnd, false);
      } else {
        host_.BringGameToFront();
      }
      break;
    case kShowMessage:
      // Once the game runs the launcher is always hidden, while the game windows follow wParam in
      // both cases.
      ShowLauncher(host_.GetStatus() < kGameRunningStatus ? wParam != 0 : false);
      host_.ShowGameWnds(wParam != 0);
      break;
    case kHallResultMessage:
      OnHallConnect(wParam != 0);
      break;
    case kHallLostMessage:
      OnHallDisconnect(wParam != 0);
      break;
    case kRetryMessage:
      OnActionRetry();
      break;
    case kCloseGameMessage:
      host_.CloseGame(false);
      // After asking the host to close the game, the result in wParam is handled as it is for
      // kHallResultMessage.
      OnHallConnect(wParam != 0);
      break;
    default:
      // Unknown messages return 0 without being claimed.
      return 0;
  }
  bHandled = TRUE;
  return 0;
}

void LauncherWndBase::OnBeforeClose() { WriteLog(L"%s", L"[laun base wnd] call befor close"); }

// PostQuitMessage ends the message loop of the thread that destroys this window.
void LauncherWndBase::OnWndDestroy() { PostQuitMessage(0); }

void LauncherWndBase::StartRetryTimer() {
  DV_CHECK_THREAD(uiThread(), "LauncherWndBase");
  // The flag records whether SetTimer succeeded, so a failed start is tried again on the next
  // call.
  if (!retryTimerRuns_) retryTimerRuns_ = SetTimer(m_hWnd, kRetryTimerId, kRetryPeriodMs, nullptr) != 0;
}

void LauncherWndBase::StartConnectTimeout() {
  DV_CHECK_THREAD(uiThread(), "LauncherWndBase");
  if (!connectTimeoutRuns_) {
    connectTimeoutRuns_ = SetTimer(m_hWnd, kConnectTimeoutTimerId, connectTimeoutMs_, nullptr) != 0;
  }
}

void LauncherWndBase::StopStartPoll() {
  DV_CHECK_THREAD(uiThread(), "LauncherWndBase");
  // std::exchange clears each flag before its timer is killed, so a second stop kills nothing.
  if (std::exchange(retryTimerRuns_, false)) KillTimer(m_hWnd, kRetryTimerId);
  if (std::exchange(connectTimeoutRuns_, false)) KillTimer(m_hWnd, kConnectTimeoutTimerId);
}

void LauncherWndBase::ExitWithNotice(int32_t exitCode, const wchar_t* cause) {
  DV_CHECK_THREAD(uiThread(), "LauncherWndBase");
  // The exit code is set before the branch, so it holds on both paths.
  host_.SetExitCode(exitCode);
  if (wndVisible() == 0) {
    StopStartPoll();
    host_.ExitApp(true, false);
    return;
  }
  ShowExitNotice(cause);
}

void LauncherWndBase::ShowExitNotice(const wchar_t* cause, const wchar_t* title) {
  DV_CHECK_THREAD(uiThread(), "LauncherWndBase");
  // The polls stop first. Otherwise the connect timeout would fire again and open another box
  // every period while this one is open.
  StopStartPoll();
  // The host outlives the window, which may be gone when the box closes.
  LauncherWndHost& host = host_;
  MsgBoxCallback closed = [&host](std::wstring, std::wstring, std::wstring&, int) {
    host.ExitApp(true, false);
    return 0;
  };
  // This window is the launcher's main window.
  host_.ShowMsgBox(LanguageText(title),
                   LanguageText(L"Please restart the game.") + LanguageText(L"cause:") + LanguageText(cause),
                   LanguageText(L"OK"), L"", IsLive() ? m_hWnd : GetDesktopWindow(), L"XML_MSGBOX", std::move(closed),
                   0);
}

bool LauncherWndBase::OnStartPollTick(UINT_PTR timerId) {
  if (timerId == kRetryTimerId && retryTimerRuns_) {
    // While not ready, the timer keeps running and asks again 50 ms later.
    if (!IsReadyToStart()) return true;
    // The poll stops before OnReadyToStart, so the start runs once even if it takes longer than
    // one period.
    StopStartPoll();
    OnReadyToStart();
    return true;
  }
  if (timerId == kConnectTimeoutTimerId && connectTimeoutRuns_) {
    // ExitWithNotice stops both timers, so this fires only once.
    ExitWithNotice(kExitHallLinkTimeout, L"connect timeout");
    return true;
  }
  // false tells HandleLauncherMessage that the timer is not one of these.
  return false;
}

void LauncherWndBase::RefreshProgress(const int& mask) {
  DV_CHECK_THREAD(uiThread(), "LauncherWndBase");
  if (!IsLive()) return;
  // The texts are copied under the lock and used without it, so setters on other threads are not
  // held while controls update.
  ProgressTexts texts;
  {
    std::lock_guard<std::mutex> lock(textsMutex_);
    texts = texts_;
  }
  DuiLib::CControlUI* desc = m_pm.FindControl(L"lab_desc");
  DuiLib::CControlUI* retry = m_pm.FindControl(L"retrybtn");
  DuiLib::CControlUI* directPlay = m_pm.FindControl(L"directPlayBtn");
  DuiLib::CControlUI* closeButton = m_pm.FindControl(L"closebtn");
  // The error layout hides the description and shows retry, close and, if the game's executable is
  // installed, the direct-play button.
  if (mask & kRefreshError) {
    SetShown(desc, false);
    SetShown(retry, true);
    SetShown(directPlay, host_.IsGameExeInstalled());
    SetShown(closeButton, true);
  } else {
    SetShown(retry, false);
    SetShown(directPlay, false);
    SetShown(desc, true);
    // keepCloseButton_ keeps the close button visible in the normal layout as well.
    if (!keepCloseButton_) SetShown(closeButton, false);
  }
  if (mask & kRefreshProgress) {
    if (DuiLib::CControlUI* progress = m_pm.FindControl(L"lab_progress")) progress->SetText(texts.progress.c_str());
    if (DuiLib::CControlUI* bar = m_pm.FindControl(L"lab_fg")) {
      // The bar spans from 0 to percent/100 of the width; for example, 42 gives 0.42.
      bar->SetFloatPercent(DuiLib::TPercentInfo{0.0, 0.0, texts.percent / 100.0, 1.0});
    }
  }
  if (mask & kRefreshStep) {
    DuiLib::CControlUI* step = m_pm.FindControl(L"lab_step");
    if (step) step->SetText(texts.step.c_str());
    // Labels that size themselves to their text take their new width from the estimate.
    for (DuiLib::CControlUI* control : {step, desc, retry, directPlay}) {
      if (control) control->EstimateSize(DuiLib::CDuiSize{0, 0});
    }
  }
  if ((mask & kRefreshDesc) && desc) desc->SetText(texts.desc.c_str());
}

void LauncherWndBase::OnWindowInit() {
  DV_CHECK_THREAD(uiThread(), "LauncherWndBase");
  // Both buttons take their positions from custom.dat, replacing the skin's.
  if (DuiLib::CControlUI* mini = m_pm.FindControl(L"minbtn")) mini->SetPos(config_->wnd_mini_rc, true);
  if (DuiLib::CControlUI* closeButton = m_pm.FindControl(L"closebtn")) closeButton->SetPos(config_->wnd_close_rc, true);
}

bool LauncherWndBase::IsLive() const { return m_hWnd && IsWindow(m_hWnd); }

void LauncherWndBase::Post(int mask) {
  if (!IsLive()) return;
  {
    std::lock_guard<std::mutex> lock(textsMutex_);
    // The error layout is a state: the latest request decides it; the rest adds up.
    const int merged = ((pendingRefresh_ | mask) & ~kRefreshError) | (mask & kRefreshError);
    pendingRefresh_ = merged;
    // A refresh already queued will pick up the merged bits, so no second message is posted.
    if (refreshPending_) return;
    refreshPending_ = true;
  }
  if (PostMessageW(m_hWnd, kRefreshMessage, 0, 0)) return;
  std::lock_guard<std::mutex> lock(textsMutex_);
  // If posting fails the flag is cleared, so the next Post tries again, and the bits stay pending
  // for that post.
  refreshPending_ = false;
}

int LauncherWndBase::TakeRefresh(int posted) {
  std::lock_guard<std::mutex> lock(textsMutex_);
  // A refresh someone else posted carries its own mask.
  if (!refreshPending_) return posted;
  refreshPending_ = false;
  const int mask = pendingRefresh_;
  pendingRefresh_ = 0;
  return mask;
}

void LauncherWndBase::Activate() {
  HWND game = host_.GetGameWnd();
  // A known game window is restored if minimized, then shown and brought to the foreground.
  if (game && IsWindow(game)) {
    if (IsIconic(game)) ::ShowWindow(game, SW_RESTORE);
    ::ShowWindow(game, SW_SHOW);
    SetForegroundWindow(game);
    return;
  }
  // Without a game window, the launcher shows itself only until the game runs.
  if (host_.GetStatus() < kGameRunningStatus) ShowLauncher(true);
}

void LauncherWndBase::TakeCommandLines() {
  // The message only says that records wait; the records themselves come from the guard.
  for (const CommandRecord& record : host_.TakeCommandRecords()) OnCommandLine(Utf8ToWide(CommandRecordText(record)));
}

}  // namespace GAMELAUNCHER
