/*
 * Base for skinned windows. On WM_CREATE it builds the control tree from the skin file into its
 * paint manager and registers itself for notifications. It also sizes the window from the skin
 * when the creator gave no size. HandleMessage serves the toolkit's own messages first, then
 * offers a message to the On* hooks, HandleCustomMessage, the paint manager and last the default
 * handler, stopping at the first that sets it handled. OnFinalMessage removes the notifier that
 * OnCreate added.
 */
#include "duilib/window_impl_base.h"

#include "duilib/dialog_builder.h"
#include "internal/show_log.h"
#include "internal/toolkit_messages.h"
#include "internal/window_registry.h"

using namespace duilib_impl;

namespace DuiLib {

DUI_BEGIN_MESSAGE_MAP(WindowImplBase, CNotifyPump)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

void WindowImplBase::Notify(TNotifyUI& msg) { NotifyPump(msg); }

void WindowImplBase::OnClick(TNotifyUI& msg) {
  // A notification without a sender gets an empty name and so matches no button.
  std::wstring name = msg.pSender ? msg.pSender->GetName() : std::wstring();
  if (name == L"closebtn") {
    // Close posts WM_CLOSE, so the window closes only after this notification has returned.
    Close();
  } else if (name == L"minbtn") {
    SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  } else if (name == L"maxbtn") {
    SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  } else if (name == L"restorebtn") {
    SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  }
}

CControlUI* WindowImplBase::CreateControl(LPCTSTR /*pstrClass*/) { return nullptr; }

UINT WindowImplBase::GetClassStyle() const { return CS_DBLCLKS; }

std::wstring WindowImplBase::GetSkinFolder() { return std::wstring(); }

void WindowImplBase::InitWindow() {}

LRESULT WindowImplBase::HandleCustomMessage(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnCreate(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM lParam, BOOL& bHandled) {
  bHandled = TRUE;
  m_pm.Init(m_hWnd);
  std::wstring skin = GetSkinFolder() + GetSkinFile();
  CDialogBuilder builder;
  CControlUI* root = builder.Create(skin.c_str(), this, &m_pm);
  // Returning -1 from WM_CREATE makes window creation fail, so a skin that builds no root leaves
  // no window.
  if (!root) return -1;
  m_pm.AttachDialog(root);
  m_pm.AddNotifier(this);
  const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
  CDuiSize size = m_pm.GetInitSize();
  // Example: created at 0x0 with a skin init size of 800x600, the window is resized to 800x600;
  // created at 400x300, the creator's size wins.
  bool creatorGaveSize = create && create->cx > 0 && create->cy > 0;
  if (!creatorGaveSize && size.cx > 0 && size.cy > 0) {
    SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_pm.NeedUpdate();
  // InitWindow runs after the tree is attached, so overrides can look up controls in it.
  InitWindow();
  m_pm.PostWindowInit();
  return 0;
}

LRESULT WindowImplBase::OnClose(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnDestroy(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnSize(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  bHandled = TRUE;
  // The system uses the low four bits of the command word, so they are masked before comparing.
  if ((wParam & 0xFFF0) == SC_CLOSE) {
    // Turning SC_CLOSE into WM_CLOSE sends the title-bar close through OnClose and the modal
    // result path, with a return code of 0.
    SendMessageW(m_hWnd, WM_CLOSE, 0, 0);
    return 0;
  }
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case kDriveMessage:
      HandleDriveMessage(wParam, m_pm);
      return 0;
    case kApplyTextsMessage:
      m_pm.ApplyLanguageTexts();
      return 0;
    case WM_SHOWWINDOW:
      TellWindowShown(m_hWnd, wParam != 0, m_pm.GetRoot());
      break;
    case WM_NCDESTROY:
      // The paint manager is detached here, before the hooks below see WM_NCDESTROY.
      m_pm.Detach();
      break;
    default:
      break;
  }
  LRESULT lRes = 0;
  BOOL bHandled = TRUE;
  switch (uMsg) {
    case WM_CREATE:
      lRes = OnCreate(uMsg, wParam, lParam, bHandled);
      break;
    case WM_CLOSE:
      lRes = OnClose(uMsg, wParam, lParam, bHandled);
      break;
    case WM_DESTROY:
      lRes = OnDestroy(uMsg, wParam, lParam, bHandled);
      break;
    case WM_SIZE:
      lRes = OnSize(uMsg, wParam, lParam, bHandled);
      break;
    case WM_SYSCOMMAND:
      lRes = OnSysCommand(uMsg, wParam, lParam, bHandled);
      break;
    default:
      bHandled = FALSE;
      break;
  }
  if (bHandled) return lRes;
  lRes = HandleCustomMessage(uMsg, wParam, lParam, bHandled);
  if (bHandled) return lRes;
  if (m_pm.MessageHandler(uMsg, wParam, lParam, lRes)) return lRes;
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

void WindowImplBase::OnFinalMessage(HWND /*hWnd*/) { m_pm.RemoveNotifier(this); }

}  // namespace DuiLib
