// A C++ object bound to a window of the Win32 stand-in: registers its class, creates the window,
// and hands every message to HandleMessage on the window's thread.
#pragma once

#include "duilib/types.h"

namespace DuiLib {

class CWindowWnd {
 public:
  CWindowWnd() = default;
  virtual ~CWindowWnd() = default;
  CWindowWnd(const CWindowWnd&) = delete;
  CWindowWnd& operator=(const CWindowWnd&) = delete;

  HWND GetHWND() const;
  operator HWND() const;

  // Registers the class named by GetWindowClassName with GetClassStyle (once per process).
  bool RegisterWindowClass();
  // Creates the window on the calling thread, which then owns it and must run its message loop.
  // Null on failure; then OnFinalMessage is not called and the object stays the caller's.
  HWND Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x = CW_USEDEFAULT,
              int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT, HMENU hMenu = nullptr);
  HWND Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, const RECT rc, HMENU hMenu = nullptr);

  // Shows (SW_SHOWNORMAL, or SW_SHOWNOACTIVATE without the focus) or hides the window.
  void ShowWindow(bool bShow = true, bool bTakeFocus = true);
  // Shows the window and runs a message loop on the calling thread (the window's) until the window
  // is destroyed; its owner is disabled meanwhile. Returns the result of the last WM_CLOSE it got
  // (Close's nRet; 0 for a plain WM_CLOSE), 0 when it got none, or -1 when there is no window or
  // it belongs to another thread.
  // A WM_QUIT ends the loop early and is posted again for the outer loop.
  UINT ShowModal();
  // Posts WM_CLOSE with the result.
  void Close(UINT nRet = IDOK);
  // Centres the window on its owner, or on the work area of its monitor (the nearest one) when it
  // has none or the owner is minimised, then moves it into that work area (size and z-order kept).
  void CenterWindow();

 protected:
  virtual LPCTSTR GetWindowClassName() const = 0;
  virtual UINT GetClassStyle() const;
  // The default window procedure.
  virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
  // After the window's last message (WM_NCDESTROY); a window object that owns itself deletes
  // itself here.
  virtual void OnFinalMessage(HWND hWnd);

  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  HWND m_hWnd = nullptr;

 private:
  struct ModalState;
  ModalState* m_pModal = nullptr;
  bool m_bCreating = false;
};

}  // namespace DuiLib
