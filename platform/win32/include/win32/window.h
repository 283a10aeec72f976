// Windows: classes, creation and destruction, the window procedure, and the window model (class,
// title, owner, parent, owning process and thread, visibility, minimised and enabled state,
// position, z-order, topmost band, foreground and focus).
//
// Nothing is drawn. A window handle is a number below 2^31, unique in the whole session, so it can
// be passed to another process as text. The windows of every process of the session are seen by
// EnumWindows, FindWindowW and the state functions; a process that ends, also by a crash, takes its
// windows with it.
//
// Changes of state are announced to the window with WM_SHOWWINDOW, WM_MOVE, WM_SIZE, WM_ENABLE,
// WM_SETFOCUS and WM_KILLFOCUS; for a window of the calling thread they are sent at once, for a
// window of another thread or process they are queued for its thread without waiting. Only
// SetForegroundWindow activates a window; showing or placing one does not.
#pragma once

#include "win32/message.h"
#include "win32/rect.h"
#include "win32/types.h"

struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HMENU__;
using HMENU = HMENU__*;

using WNDPROC = LRESULT(CALLBACK*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
using WNDENUMPROC = BOOL(CALLBACK*)(HWND hwnd, LPARAM lParam);

struct WNDCLASSEXW {
  UINT cbSize;  // sizeof(WNDCLASSEXW)
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
};

struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};
using LPCREATESTRUCTW = CREATESTRUCTW*;

// A class name given as an atom.
inline LPWSTR MAKEINTATOM(WORD atom) { return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(atom)); }

inline HWND const HWND_TOP = reinterpret_cast<HWND>(static_cast<LONG_PTR>(0));
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(static_cast<LONG_PTR>(1));
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-2));
inline HWND const HWND_MESSAGE = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-3));

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_GLOBALCLASS = 0x4000;

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_CAPTION = WS_BORDER | WS_DLGFRAME;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

constexpr DWORD WS_EX_LEFT = 0x00000000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;
constexpr int SW_FORCEMINIMIZE = 11;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;

constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWLP_ID = -12;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;
constexpr int GWL_USERDATA = -21;

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// Classes belong to the process. A window is created from the class of that name registered with
// the same instance, else from one registered with CS_GLOBALCLASS. The returned atom is the
// session's number for the name, as RegisterWindowMessageW gives it.
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* windowClass);

// parent: HWND_MESSAGE makes a message-only window (never visible, not enumerated, found only by
// FindWindowExW(HWND_MESSAGE, ...)); with WS_CHILD the parent; otherwise the owner. Sends
// WM_NCCREATE, WM_CREATE (lParam: the CREATESTRUCTW), WM_SIZE and WM_MOVE, then shows the window
// when the style has WS_VISIBLE. CW_USEDEFAULT stands for 0: there is no screen to place on. There
// are no menus, so a top-level window given a menu fails with ERROR_INVALID_MENU_HANDLE.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Only the creating thread may destroy a window (ERROR_ACCESS_DENIED). Owned windows of the thread
// go first; then WM_DESTROY reaches the window and its children, WM_NCDESTROY the children and
// then the window. Messages still queued for it are dropped, and senders waiting on it get 0.
// Windows of a thread that ends are removed without messages.
BOOL DestroyWindow(HWND hwnd);
// WM_NCCREATE takes the title, WM_CLOSE destroys the window, WM_SYSCOMMAND closes, minimises,
// maximises and restores, WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH and WM_SETICON / WM_GETICON
// keep the text and the icons; everything else gives 0.
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND hwnd);

// Window longs. Windows of other processes give their style, extended style and owner or parent
// only, and cannot be changed (ERROR_ACCESS_DENIED). A successful call does not touch the last
// error, so a previous value of 0 is told from a failure by clearing it first.
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
// The 32-bit forms; GWLP_WNDPROC, GWLP_HINSTANCE and GWLP_HWNDPARENT need the pointer forms.
LONG GetWindowLongW(HWND hwnd, int index);
LONG SetWindowLongW(HWND hwnd, int index, LONG value);

// Properties of the process's own windows; names (or atoms) compare without ASCII case.
BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data);
HANDLE GetPropW(HWND hwnd, LPCWSTR name);
HANDLE RemovePropW(HWND hwnd, LPCWSTR name);

// The texts of another process's windows are read and written directly, without WM_GETTEXT or
// WM_SETTEXT reaching them.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int GetWindowTextW(HWND hwnd, LPWSTR text, int maxCount);
int GetWindowTextLengthW(HWND hwnd);
int GetClassNameW(HWND hwnd, LPWSTR className, int maxCount);

// Minimising and maximising change the state only; the rectangle stays as it was.
BOOL ShowWindow(HWND hwnd, int command);
// The window and every parent above it have WS_VISIBLE.
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
// Returns nonzero when the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
// insertAfter: HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST or a window to place behind.
// Z-order applies among top-level windows; topmost ones (WS_EX_TOPMOST) stay above the others.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND hwnd);
// Screen coordinates for top-level windows, parent coordinates for children.
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
// Windows have no frame here: the client area is the whole window.
BOOL GetClientRect(HWND hwnd, LPRECT rect);

// The parent of a child window, the owner of a WS_POPUP window, else null.
HWND GetParent(HWND hwnd);
// GW_OWNER, GW_CHILD and the z-order neighbours among siblings.
HWND GetWindow(HWND hwnd, UINT command);
// The thread id (the kernel's, as GetCurrentThreadId gives it) and the process id of the window.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);

// Top-level windows of every process of the session, front to back.
BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam);
// Class and title compare without ASCII case; a null one matches any window.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
// parent: null for top-level windows, HWND_MESSAGE for message-only windows, or a window for its
// children; the search starts after childAfter when given.
HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName);

// One foreground window for the session. Any process may set it (there is no user to protect);
// the window moves to the front of its band and takes the focus.
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
// The focus may go to a window of the calling thread or of a thread attached to it.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Joins (or parts) the input state of two threads of the session, so that each may give the focus
// to the other's windows. Both threads must be running; a thread cannot attach to itself.
BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL doAttach);
