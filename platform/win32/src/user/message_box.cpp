#include "win32/message_box.h"

#include <cstdio>
#include <utility>

#include "internal/text/utf.h"
#include "internal/user/replaceable_handler.h"
#include "win32/error.h"
#include "win32/window.h"

using namespace win32_impl;
using win32_standin::MessageBoxHandler;
using win32_standin::MessageBoxRequest;

namespace {

constexpr UINT kButtonSetMask = 0x0000000F;
constexpr UINT kDefaultButtonMask = 0x00000F00;

bool ButtonsOf(UINT type, std::vector<int>& buttons) {
  switch (type & kButtonSetMask) {
    case MB_OK:
      buttons = {IDOK};
      return true;
    case MB_OKCANCEL:
      buttons = {IDOK, IDCANCEL};
      return true;
    case MB_ABORTRETRYIGNORE:
      buttons = {IDABORT, IDRETRY, IDIGNORE};
      return true;
    case MB_YESNOCANCEL:
      buttons = {IDYES, IDNO, IDCANCEL};
      return true;
    case MB_YESNO:
      buttons = {IDYES, IDNO};
      return true;
    case MB_RETRYCANCEL:
      buttons = {IDRETRY, IDCANCEL};
      return true;
    case MB_CANCELTRYCONTINUE:
      buttons = {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
      return true;
    default:
      return false;
  }
}

const char* ButtonName(int button) {
  switch (button) {
    case IDOK:
      return "OK";
    case IDCANCEL:
      return "Cancel";
    case IDABORT:
      return "Abort";
    case IDRETRY:
      return "Retry";
    case IDIGNORE:
      return "Ignore";
    case IDYES:
      return "Yes";
    case IDNO:
      return "No";
    case IDTRYAGAIN:
      return "Try Again";
    default:
      return "Continue";
  }
}

// Nobody can click: the box is written where a person running the program would see it, and
// answered as pressing Enter would.
int WriteToStandardError(const MessageBoxRequest& box) {
  std::string buttons;
  for (int button : box.buttons) buttons += std::string(buttons.empty() ? "" : " ") + "[" + ButtonName(button) + "]";
  std::string line = "MessageBox \"" + ToUtf8(box.caption) + "\": " + ToUtf8(box.text) + " " + buttons + " -> " +
                     ButtonName(box.defaultButton) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  return box.defaultButton;
}

win32_impl::ReplaceableHandler<MessageBoxHandler>& TheHandler() {
  // boxes may come from threads outliving statics
  static auto* handler = new win32_impl::ReplaceableHandler<MessageBoxHandler>(WriteToStandardError);
  return *handler;
}

}  // namespace

namespace win32_standin {

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) { return TheHandler().Replace(std::move(handler)); }

}  // namespace win32_standin

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  MessageBoxRequest box{owner, text ? text : L"", caption ? caption : L"Error", type, {}, 0};
  if (!ButtonsOf(type, box.buttons)) {
    SetLastError(ERROR_INVALID_MSGBOX_STYLE);
    return 0;
  }
  size_t defaultIndex = (type & kDefaultButtonMask) >> 8;
  box.defaultButton = box.buttons[defaultIndex < box.buttons.size() ? defaultIndex : 0];
  return TheHandler().Current()(box);
}
