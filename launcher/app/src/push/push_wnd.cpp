/*
 * Shows game notices in one small window that is created on first use, kept in a static slot and
 * reused for each later notice. Present moves it to the bottom-right of the primary work area,
 * brings it to the front, sets the title and text, asks the icon fetcher for the notice's icon,
 * and restarts the hide timer. When the fetcher posts kIconFetched, ApplyIcon loads the icon file
 * only if its fetch is still the latest one. The close button and the timer only hide the window;
 * ClosePushWnd destroys it. Present and SetAutoHide check that they run on the UI thread.
 */
#include "core/app/push/push_wnd.h"

#include <utility>

#include "core/app/push/push_icon_fetcher.h"
#include "core/app/push/push_placement.h"
#include "support/folders/exe_paths.h"
#include "support/shell/file_icon.h"
#include "support/shell/window_front.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kPushWndStyle = 0x10CF0000;  // WS_VISIBLE | WS_OVERLAPPEDWINDOW

std::unique_ptr<PushWnd>& PushWndSlot() {
  static std::unique_ptr<PushWnd> window;
  return window;
}

}  // namespace

DUI_BEGIN_MESSAGE_MAP(PushWnd, DuiLib::WindowImplBase)
DUI_ON_CLICK_CTRNAME(L"closeBtn", OnCloseBtn)
DUI_END_MESSAGE_MAP()

PushWnd::PushWnd() = default;

PushWnd::~PushWnd() {
  // The worker goes first: it posts to this window.
  iconFetcher_.reset();
  // The window may already be gone; only a live handle is destroyed.
  if (m_hWnd) DestroyWindow(m_hWnd);
  // The icon taken from the executable belongs to this window and is freed with it.
  if (windowIcon_) DestroyIconHandle(windowIcon_);
}

void PushWnd::InitWindow() {
  wchar_t exePath[MAX_PATH] = {};
  // If the executable's path cannot be read, no icon is set and windowIcon_ stays null.
  if (GetModuleFileNameW(nullptr, exePath, MAX_PATH) > 0) windowIcon_ = GetFileIcon(exePath);
  if (windowIcon_) {
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(windowIcon_));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(windowIcon_));
  }
  titleLabel_ = m_pm.FindControl(L"wndTitle");
  textLabel_ = m_pm.FindControl(L"wndText");
  imageControl_ = m_pm.FindControl(L"imgPath");
  // A tool window has no taskbar button.
  SetWindowLongW(m_hWnd, GWL_EXSTYLE, GetWindowLongW(m_hWnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
  // Made last, once m_hWnd exists, because the fetcher posts its results to this window.
  iconFetcher_ = std::make_unique<PushIconFetcher>(m_hWnd, kIconFetched);
}

void PushWnd::Present(const PushWndInfo& info) {
  DV_CHECK_THREAD(uiThread_, "PushWnd");
  info_ = info;
  const RECT place = PushWndRectOnPrimaryWorkArea();
  // The position comes from the work area; the size is always the fixed notice size.
  MoveWindow(m_hWnd, place.left, place.top, kPushWndWidth, kPushWndHeight, FALSE);
  BringWindowToFront(m_hWnd, false);
  SetControlText(titleLabel_, info_.title);
  SetControlText(textLabel_, info_.text);
  // A link that is empty or not fetchable is refused by Fetch; the window still shows.
  if (iconFetcher_) iconFetcher_->Fetch(info_.iconUrl, GetIconPath());
  // Each notice restarts the countdown from its own delay.
  SetAutoHide(PushDelaySeconds(info_));
}

std::wstring PushWnd::GetIconPath() const {
  // Every notice of the same game writes its icon to the same file under gameTemp in the
  // executable's folder.
  return std::wstring(GetExeDirCached()) + L"gameTemp/" + AnsiToWide(info_.folderKey) + L"/iconTitle.png";
}

void PushWnd::SetAutoHide(int seconds) {
  DV_CHECK_THREAD(uiThread_, "PushWnd");
  // Killed first so that an earlier notice's timer cannot hide this one early.
  KillTimer(m_hWnd, kHideTimer);
  SetTimer(m_hWnd, kHideTimer, HideElapseMs(seconds), nullptr);
}

LRESULT PushWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  // The base class handles the message first; its result is returned in every case.
  const LRESULT result = WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
  if (uMsg == WM_TIMER && wParam == kHideTimer) {
    // The timer is one-shot: it is killed before the window is hidden.
    KillTimer(m_hWnd, kHideTimer);
    ::ShowWindow(m_hWnd, SW_HIDE);
  } else if (uMsg == kIconFetched) {
    ApplyIcon(static_cast<std::uint32_t>(wParam));
  }
  return result;
}

void PushWnd::OnCloseBtn(DuiLib::TNotifyUI& /*msg*/) { ::ShowWindow(m_hWnd, SW_HIDE); }

void PushWnd::SetControlText(DuiLib::CControlUI* control, const std::string& utf8) {
  if (control) control->SetText(Utf8ToWide(utf8).c_str());
}

void PushWnd::ApplyIcon(std::uint32_t fetch) {
  // An icon of an earlier notice that arrives late is not shown over the current one's.
  if (imageControl_ && iconFetcher_ && iconFetcher_->IsLatest(fetch)) {
    imageControl_->SetBkImage(GetIconPath().c_str());
  }
}

void ShowPushWnd(PushWndInfo info) {
  std::unique_ptr<PushWnd>& window = PushWndSlot();
  if (!window) {
    auto created = std::make_unique<PushWnd>();
    // A failed create leaves the slot empty, so the next notice tries again.
    if (!created->Create(nullptr, L"PushWnd", kPushWndStyle, 0, 100, 100, kPushWndWidth, kPushWndHeight)) return;
    window = std::move(created);
  }
  window->Present(info);
}

PushWnd* CurrentPushWnd() { return PushWndSlot().get(); }

// Resetting the slot runs the destructor, which stops the fetcher before it destroys the window.
void ClosePushWnd() { PushWndSlot().reset(); }

}  // namespace GAMELAUNCHER
