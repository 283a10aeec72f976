// Message boxes. There is no screen, so a box goes to a replaceable handler: by default it is
// written to standard error (with its owner's title when it has an owner) and answered with its
// default button, after the delay DV_WIN32_MESSAGE_BOX_DELAY_MS gives in milliseconds (none by
// default; a test holds a box open with it, as a person who has not answered yet); tests (and
// later a toolkit) may also put their own handler in place.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32/types.h"

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFBUTTON4 = 0x00000300;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

// Returns the handler's answer; 0 with the last error set for an owner that is not a window
// (ERROR_INVALID_WINDOW_HANDLE) or an unknown button set (ERROR_INVALID_MSGBOX_STYLE).
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace win32_standin {

struct MessageBoxRequest {
  HWND owner;
  std::wstring text;
  std::wstring caption;      // "Error" when the caller gave none
  UINT type;                 // the caller's MB_* flags
  std::vector<int> buttons;  // IDOK, IDCANCEL, ... in the order the box shows them
  int defaultButton;         // one of buttons
};

// Answers a box with the id of the button that closed it.
using MessageBoxHandler = std::function<int(const MessageBoxRequest& box)>;

// Puts a handler in place for the whole process and returns the one it replaces; an empty handler
// brings back the default one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace win32_standin
