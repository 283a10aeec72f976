/*
 * MessageBoxW checks the owner and the style, builds a request with the button list and the
 * default button, and passes it to the current handler, whose return value is the answer. The
 * default handler writes one line to standard error and answers with the default button after an
 * optional delay. SetMessageBoxHandler swaps in another handler and returns the previous one.
 */
#include "win32/message_box.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

#include "internal/text/utf.h"
#include "internal/user/replaceable_handler.h"
#include "win32/error.h"
#include "win32/window.h"

using namespace win32_impl;
using win32_standin::MessageBoxHandler;
using win32_standin::MessageBoxRequest;

namespace {

// The low four bits of the type select the button set.
constexpr UINT kButtonSetMask = 0x0000000F;
// These bits pick the default button; for example MB_DEFBUTTON2 is 0x100, which becomes index 1
// after the shift in MessageBoxW.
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

// Any id not listed, IDCONTINUE included, is named "Continue".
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

// " owned by \"<title>\"" for a box with an owner, else nothing.
std::string OwnerPart(HWND owner) {
  if (!owner) return "";
  wchar_t title[256] = {};
  // An owner title is cut to 255 characters and stays terminated.
  GetWindowTextW(owner, title, 256);
  return " owned by \"" + ToUtf8(title) + "\"";
}

// How long the person takes to answer: DV_WIN32_MESSAGE_BOX_DELAY_MS, none by default.
std::chrono::milliseconds AnswerDelay() {
  const char* given = std::getenv("DV_WIN32_MESSAGE_BOX_DELAY_MS");
  if (!given || !*given) return std::chrono::milliseconds(0);
  char* end = nullptr;
  const long long ms = std::strtoll(given, &end, 10);
  // Trailing characters, zero and negative values all give no delay; for example "250ms" gives 0
  // and "250" gives 250 ms.
  return std::chrono::milliseconds(*end == '\0' && ms > 0 ? ms : 0);
}

// Nobody can click: the box is written where a person running the program would see it, and
// answered as pressing Enter would, after the delay the environment gives.
int WriteToStandardError(const MessageBoxRequest& box) {
  std::string buttons;
  // For example, MB_YESNOCANCEL gives "[Yes] [No] [Cancel]".
  for (int button : box.buttons) buttons += std::string(buttons.empty() ? "" : " ") + "[" + ButtonName(button) + "]";
  // For example: MessageBox "Error": Disk full [OK] [Cancel] -> OK
  std::string line = "MessageBox \"" + ToUtf8(box.caption) + "\"" + OwnerPart(box.owner) + ": " + ToUtf8(box.text) +
                     " " + buttons + " -> " + ButtonName(box.defaultButton) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  std::this_thread::sleep_for(AnswerDelay());
  return box.defaultButton;
}

win32_impl::ReplaceableHandler<MessageBoxHandler>& TheHandler() {
  // boxes may come from threads outliving statics
  static auto* handler = new win32_impl::ReplaceableHandler<MessageBoxHandler>(WriteToStandardError);
  return *handler;
}

}  // namespace

namespace win32_standin {

// Returns the handler that was current before the swap.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) { return TheHandler().Replace(std::move(handler)); }

}  // namespace win32_standin

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A null caption becomes "Error" and null text becomes empty; the default button is filled in
  // below.
  MessageBoxRequest box{owner, text ? text : L"", caption ? caption : L"Error", type, {}, 0};
  if (!ButtonsOf(type, box.buttons)) {
    SetLastError(ERROR_INVALID_MSGBOX_STYLE);
    return 0;
  }
  size_t defaultIndex = (type & kDefaultButtonMask) >> 8;
  // An index past the set falls back to the first button; MB_OK|MB_DEFBUTTON3 gives index 2 of one
  // button, so IDOK.
  box.defaultButton = box.buttons[defaultIndex < box.buttons.size() ? defaultIndex : 0];
  return TheHandler().Current()(box);
}
