// The XML-skinned window: loads the skin named by the window when it is created, dispatches the
// notifications of its controls through the message map, and offers its messages to overridable
// handlers.
//
// Messages go, in this order: WM_CREATE, WM_CLOSE, WM_DESTROY, WM_SIZE and WM_SYSCOMMAND to their
// On... handler; a message no handler marked handled to HandleCustomMessage; then to the paint
// manager; then to the default window procedure.
#pragma once

#include <string>

#include "duilib/message_map.h"
#include "duilib/notify.h"
#include "duilib/paint_manager.h"
#include "duilib/window_wnd.h"

namespace DuiLib {

class WindowImplBase : public CWindowWnd, public CNotifyPump, public INotifyUI, public IDialogBuilderCallback {
 public:
  WindowImplBase() = default;
  ~WindowImplBase() override = default;

  // The message map; the base map sends every click to OnClick.
  void Notify(TNotifyUI& msg) override;
  // "closebtn" closes the window (Close with IDOK), "minbtn", "maxbtn" and "restorebtn" send the
  // matching WM_SYSCOMMAND; other controls nothing.
  virtual void OnClick(TNotifyUI& msg);
  CControlUI* CreateControl(LPCTSTR pstrClass) override;

 protected:
  UINT GetClassStyle() const override;  // CS_DBLCLKS
  // Prefixed to the skin file when the file is not a resource id; "" by default.
  virtual std::wstring GetSkinFolder();
  // A resource id of the skin index (such as "XML_MSGBOX") or a file under the resource folder.
  virtual std::wstring GetSkinFile() = 0;
  // Runs inside WM_CREATE once the skin is loaded; "windowinit" follows from the message loop.
  virtual void InitWindow();

  // Set bHandled to stop the default processing; it comes in FALSE.
  virtual LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  // Loads the skin (the window fails to be created without it), sizes the window as the skin asks
  // when the creator gave no size, then InitWindow.
  virtual LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  // These three leave the message unhandled.
  virtual LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  // SC_CLOSE sends WM_CLOSE (wParam 0); other commands get the default processing. Handled.
  virtual LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);

  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  // Stops the notifications to this window.
  void OnFinalMessage(HWND hWnd) override;

  CPaintManagerUI m_pm;

  DUI_DECLARE_MESSAGE_MAP()
};

}  // namespace DuiLib
