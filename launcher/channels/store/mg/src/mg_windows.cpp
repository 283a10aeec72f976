/*
 * Creates the two MG windows on the heap, and each one deletes itself. The window takes ownership
 * only once creation has given a handle; from then on OnFinalMessage, which runs after the window
 * is destroyed, deletes the object. If creation fails, the unique_ptr frees the object on return.
 */
#include "channels/store/mg/mg_windows.h"

#include <memory>

#include "channels/store/mg/mg_settings.h"
#include "support/shell/url_opening.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kPopupStyle = WS_POPUPWINDOW | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DLGFRAME;

}  // namespace

HWND MgLoginTopWnd::Create() {
  auto window = std::make_unique<MgLoginTopWnd>();
  // WS_EX_TOOLWINDOW keeps the top window off the taskbar.
  HWND hwnd = window->DuiLib::WindowImplBase::Create(nullptr, L"MGLoginTopWnd", kPopupStyle, WS_EX_TOOLWINDOW,
                                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  if (hwnd != nullptr) window.release();  // deletes itself from here on
  return hwnd;
}

void MgLoginTopWnd::OnFinalMessage(HWND hWnd) {
  DuiLib::WindowImplBase::OnFinalMessage(hWnd);
  delete this;
}

DUI_BEGIN_MESSAGE_MAP(MgBoxShowWnd, WndBase)
DUI_ON_CLICK_CTRNAME(L"btn_apply", OnApply)
DUI_ON_CLICK_CTRNAME(L"btn_cancle", OnCancel)
DUI_END_MESSAGE_MAP()

HWND MgBoxShowWnd::Show() {
  auto box = std::make_unique<MgBoxShowWnd>();
  HWND hwnd = box->Create(nullptr, L"MicrosoftMGBoxShowWnd", kPopupStyle, WS_EX_TOPMOST, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  if (hwnd == nullptr) return nullptr;
  MgBoxShowWnd& shown = *box.release();  // deletes itself from here on
  shown.CenterWindow();
  // The box is centred and then shown, taking the focus.
  shown.ShowWindow(true, true);
  return hwnd;
}

LRESULT MgBoxShowWnd::HandleCustomMessage(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/, BOOL& bHandled) {
  // Leaving bHandled FALSE lets every message go on to the default handling.
  bHandled = FALSE;
  return 0;
}

void MgBoxShowWnd::OnFinalMessage(HWND hWnd) {
  WndBase::OnFinalMessage(hWnd);
  delete this;
}

void MgBoxShowWnd::OnApply(DuiLib::TNotifyUI& /*msg*/) {
  // Apply opens the support site and closes the box with 1; cancel closes it with 0.
  OpenWebAddress(kMgSupportSite);
  Close(1);
}

void MgBoxShowWnd::OnCancel(DuiLib::TNotifyUI& /*msg*/) { Close(0); }

}  // namespace GAMELAUNCHER
