// Starting programs and opening documents and URLs through the shell.
//
// The file is a URL when it starts with a scheme of two or more characters and ':' ("https:",
// "mailto:", "about:"); anything else is a path. A relative path is looked for in the working
// folder (lpDirectory) when one is given, then in the current folder, and a bare name also along
// PATH. A regular file this user may execute is a program: it is started as a real process (no
// shell) with the parameters split by the Windows command-line rules (CommandLineToArgvW), in the
// working folder (ours when none is given). A URL whose scheme is registered for this user
// (HKCU Software\Classes\<scheme> with a "URL Protocol" value and a shell\open\command default
// value) starts that command: it is split by the same rules first, and only then is each "%1"
// ("%L") in it replaced by the URL, so the URL is always one argument, never split again, whatever
// quotes or spaces it holds; the parameters are not passed. Any other file, a folder, or a URL of
// an unregistered scheme is opened by the URL handler: the program DV_WIN32_URL_HANDLER names (a path, or a name looked for along PATH;
// set but empty: none), by default xdg-open when PATH has it. It gets the URL, or the absolute
// path, as its one argument, unchanged; the parameters are not passed. Without a handler the call
// fails as on a machine without a browser (SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION).
//
// Verbs: null, "" and "open" open; "runas" opens the same way, as the same user: Linux has no
// elevation prompt, so nothing is elevated. Other verbs fail with SE_ERR_NOASSOC. The show command
// is not used (there is no screen).
#pragma once

#include "win32/types.h"

constexpr ULONG SEE_MASK_DEFAULT = 0x00000000;
constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
constexpr ULONG SEE_MASK_NOASYNC = 0x00000100;
constexpr ULONG SEE_MASK_FLAG_DDEWAIT = SEE_MASK_NOASYNC;
constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;
constexpr ULONG SEE_MASK_NO_CONSOLE = 0x00008000;

// ShellExecuteW's result and SHELLEXECUTEINFOW::hInstApp: above 32 on success, else one of these.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_OOM = 8;
constexpr int SE_ERR_BAD_FORMAT = 11;  // ERROR_BAD_FORMAT
constexpr int SE_ERR_NOASSOC = 31;

struct SHELLEXECUTEINFOW {
  DWORD cbSize;  // sizeof(SHELLEXECUTEINFOW)
  ULONG fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void* lpIDList;
  LPCWSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;  // hMonitor in Windows' union
  HANDLE hProcess;
};
using LPSHELLEXECUTEINFOW = SHELLEXECUTEINFOW*;

// With SEE_MASK_NOCLOSEPROCESS, hProcess gets a handle of the started program (or handler)
// process, which the caller closes. The masks SEE_MASK_NOASYNC, SEE_MASK_FLAG_NO_UI and
// SEE_MASK_NO_CONSOLE change nothing here (every call is synchronous, nothing is shown); other
// masks are not served (ERROR_NOT_SUPPORTED). FALSE with the last error and hInstApp set on failure.
BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info);
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int showCommand);
// The same with UTF-8 texts.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int showCommand);

// Waits until the process has created its first window (any window of the session, message-only
// ones included) or the time passes: 0, WAIT_TIMEOUT, or WAIT_FAILED with the last error
// (ERROR_INVALID_HANDLE; ERROR_PROCESS_ABORTED when the process ended without a window). Windows
// returns at once for a program without a message queue; here that cannot be told, so a program
// that never creates a window keeps the caller waiting until it ends or the time passes.
DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds);
