/*
 * Wraps a Win32 window in an object. The object is passed as the creation parameter and stored in
 * the window's user data on WM_NCCREATE. WindowProc looks it up for every later message and
 * forwards that message to the virtual HandleMessage. ShowModal runs a nested message loop that
 * ends when WM_NCDESTROY marks the stack-held ModalState as ended; its result is the wParam of the
 * last WM_CLOSE. The link between window and object is cut before OnFinalMessage runs.
 */
#include "duilib/window_wnd.h"

#include <algorithm>

#include "duilib/paint_manager.h"
#include "internal/ui_script.h"

namespace DuiLib {

// Lives on the stack of ShowModal, so that the loop can end and return its result even when the
// window object deleted itself.
struct CWindowWnd::ModalState {
  UINT result = 0;
  bool ended = false;
};

namespace {

LONG Width(const RECT& rc) { return rc.right - rc.left; }
LONG Height(const RECT& rc) { return rc.bottom - rc.top; }

// The start of a span of the given length centred on the area, moved into the bounds.
LONG CentredStart(LONG areaStart, LONG areaLength, LONG length, LONG boundStart, LONG boundEnd) {
  // Example: centring a width of 800 on an owner at 1700 with width 400, in bounds 0 to 1920,
  // gives 1500. That is pulled back to 1120 so the right edge stays inside. Because max is applied
  // last, a span wider than the bounds is pinned to boundStart.
  LONG start = areaStart + (areaLength - length) / 2;
  start = std::min(start, boundEnd - length);
  return std::max(start, boundStart);
}

// The work area of the monitor that holds the most of the window, or of the nearest one.
RECT WorkAreaOf(HWND hwnd) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info)) {
    // If the monitor query fails, the primary monitor's work area is used.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0);
  }
  return info.rcWork;
}

}  // namespace

HWND CWindowWnd::GetHWND() const { return m_hWnd; }

CWindowWnd::operator HWND() const { return m_hWnd; }

bool CWindowWnd::RegisterWindowClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = GetClassStyle();
  windowClass.lpfnWndProc = &CWindowWnd::WindowProc;
  windowClass.hInstance = CPaintManagerUI::GetInstance();
  windowClass.lpszClassName = GetWindowClassName();
  // A class already registered by an earlier window still counts as success.
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CWindowWnd::Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x, int y, int cx, int cy,
                        HMENU hMenu) {
  if (!RegisterWindowClass()) return nullptr;
  // m_bCreating lets WindowProc tell a destroy during CreateWindowExW apart from a later one.
  m_bCreating = true;
  HWND hwnd = CreateWindowExW(dwExStyle, GetWindowClassName(), pstrName, dwStyle, x, y, cx, cy, hwndParent, hMenu,
                              CPaintManagerUI::GetInstance(), this);
  m_bCreating = false;
  m_hWnd = hwnd;
  if (hwnd) duilib_impl::StartUiScriptOnce();
  return hwnd;
}

HWND CWindowWnd::Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, const RECT rc, HMENU hMenu) {
  return Create(hwndParent, pstrName, dwStyle, dwExStyle, rc.left, rc.top, Width(rc), Height(rc), hMenu);
}

void CWindowWnd::ShowWindow(bool bShow, bool bTakeFocus) {
  if (!IsWindow(m_hWnd)) return;
  ::ShowWindow(m_hWnd, bShow ? (bTakeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

UINT CWindowWnd::ShowModal() {
  HWND hwnd = m_hWnd;
  // Another thread's loop would never see the window's messages.
  if (!IsWindow(hwnd) || GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) return static_cast<UINT>(-1);
  ModalState state;
  m_pModal = &state;
  HWND owner = GetWindow(hwnd, GW_OWNER);
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  ::ShowWindow(hwnd, SW_SHOWNORMAL);
  // The owner is disabled only after the window is shown, and only if it was enabled, so the end
  // of the loop never enables an owner that something else had disabled.
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  MSG msg;
  bool quit = false;
  while (!state.ended) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      // WM_QUIT (0) ends the loop and is posted again below so an outer loop also quits; -1 is an
      // error and ends the loop without that.
      quit = got == 0;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (!state.ended) m_pModal = nullptr;  // the window is still there, and so is this object
  if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
  return state.result;
}

void CWindowWnd::Close(UINT nRet) {
  if (IsWindow(m_hWnd)) PostMessageW(m_hWnd, WM_CLOSE, static_cast<WPARAM>(nRet), 0);
}

void CWindowWnd::CenterWindow() {
  if (!IsWindow(m_hWnd)) return;
  RECT window{0, 0, 0, 0};
  GetWindowRect(m_hWnd, &window);
  RECT work = WorkAreaOf(m_hWnd);
  RECT centre = work;
  HWND owner = GetWindow(m_hWnd, GW_OWNER);
  if (owner && IsWindow(owner) && !IsIconic(owner)) GetWindowRect(owner, &centre);
  LONG left = CentredStart(centre.left, Width(centre), Width(window), work.left, work.right);
  LONG top = CentredStart(centre.top, Height(centre), Height(window), work.top, work.bottom);
  SetWindowPos(m_hWnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT CWindowWnd::GetClassStyle() const { return 0; }

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(m_hWnd, uMsg, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND /*hWnd*/) {}

LRESULT CALLBACK CWindowWnd::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  CWindowWnd* self = nullptr;
  if (uMsg == WM_NCCREATE) {
    self = static_cast<CWindowWnd*>(reinterpret_cast<LPCREATESTRUCTW>(lParam)->lpCreateParams);
    if (self) {
      self->m_hWnd = hWnd;
      SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  } else {
    self = reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  }
  // Messages that come before WM_NCCREATE, or after the user data is cleared, have no object and
  // go to the default procedure.
  if (!self) return DefWindowProcW(hWnd, uMsg, wParam, lParam);

  // The code is recorded before HandleMessage, so the value passed to Close reaches ShowModal
  // however the window then handles WM_CLOSE.
  if (uMsg == WM_CLOSE && self->m_pModal) self->m_pModal->result = static_cast<UINT>(wParam);
  if (uMsg != WM_NCDESTROY) return self->HandleMessage(uMsg, wParam, lParam);

  LRESULT result = self->HandleMessage(uMsg, wParam, lParam);
  // Clearing the user data and m_hWnd first means no later message reaches an object that
  // OnFinalMessage may delete.
  SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
  self->m_hWnd = nullptr;
  if (self->m_pModal) self->m_pModal->ended = true;
  self->m_pModal = nullptr;
  // A window that failed to be created was never the object's to end: its creator still owns it.
  if (!self->m_bCreating) self->OnFinalMessage(hWnd);
  return result;
}

}  // namespace DuiLib
