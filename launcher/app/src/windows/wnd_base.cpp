/*
 * Shared behaviour of the launcher's windows, where each method but ApplyLanguageReload first
 * checks that it runs on the UI thread. BroadcastShow posts the show-or-hide message to all
 * applications, and HandleCustomMessage flips shown_ on each one received, so successive
 * broadcasts alternate. Language reloads, called or received, both go through ApplyLanguageReload.
 */
#include "core/app/windows/wnd_base.h"

#include "core/app/windows/window_messages.h"
#include "core/base/language/language_reload_message.h"
#include "support/folders/exe_paths.h"

namespace GAMELAUNCHER {

void WndBase::BroadcastShow() {
  DV_CHECK_THREAD(uiThread_, "WndBase");
  DWORD recipients = BSM_APPLICATIONS;
  // wParam is 1 while shown_ is false and 0 while it is true; HandleCustomMessage shows on 1 and
  // hides on 0.
  BroadcastSystemMessageW(BSF_POSTMESSAGE, &recipients, ShowHideMessage(), shown_ ? 0 : 1, 0);
}

bool WndBase::ReloadLanguage() {
  DV_CHECK_THREAD(uiThread_, "WndBase");
  ApplyLanguageReload();
  return true;
}

void WndBase::SetBackgroundColors(const std::wstring& topBarColor, const std::wstring& rootColor) {
  DV_CHECK_THREAD(uiThread_, "WndBase");
  // A missing control is skipped, so windows without a root or a top bar still accept the call.
  if (DuiLib::CControlUI* root = m_pm.FindControl(L"root")) root->SetAttribute(L"bkcolor", rootColor.c_str());
  if (DuiLib::CControlUI* topBar = m_pm.FindControl(L"top_bar")) topBar->SetAttribute(L"bkcolor", topBarColor.c_str());
}

void WndBase::InitWindow() {
  DV_CHECK_THREAD(uiThread_, "WndBase");
  // The icon is loaded once and kept; with LR_SHARED the system owns the handle.
  if (!icon_) {
    const std::wstring path = GetExeDir() + L"res\\img\\icon.ico";
    icon_ = static_cast<HICON>(
        LoadImageW(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE | LR_SHARED));
  }
  SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
}

LRESULT WndBase::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM /*lParam*/, BOOL& bHandled) {
  DV_CHECK_THREAD(uiThread_, "WndBase");
  if (uMsg == LanguageReloadMessage()) {
    ApplyLanguageReload();
    bHandled = TRUE;
  } else if (uMsg == HideMessage()) {
    ShowWindow(false);
    bHandled = TRUE;
  } else if (uMsg == ShowHideMessage()) {
    ::ShowWindow(m_hWnd, wParam ? SW_SHOW : SW_HIDE);
    // A toggle whatever wParam says, so that the next broadcast asks the opposite.
    shown_ = !shown_;
  }
  // Returns 0 for every message; bHandled alone reports handling, and show-or-hide leaves it
  // unchanged.
  return 0;
}

void WndBase::ApplyLanguageReload() {
  // Nothing is drawn here, so marking the layout for an update is the whole repaint.
  DuiLib::CResourceManager::GetInstance()->ReloadText();
  m_pm.NeedUpdate();
  OnLanguageChanged();
}

}  // namespace GAMELAUNCHER
