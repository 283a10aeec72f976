/*
 * Decides how a message's parameters must travel to another thread or process: as copy data, text
 * going in, text coming back, plain numbers, or not at all. Create messages are refused, and
 * browse-dialog messages carry text only to windows of that class.
 */
#include "internal/user/message_carriage.h"

#include "internal/shell/browse_dialog_class.h"
#include "posix/ascii_case.h"
#include "win32/shell_browse.h"

namespace win32_impl {

Carriage CarriageOf(UINT message, WPARAM wParam, const std::wstring& windowClass) {
  switch (message) {
    case WM_COPYDATA:
      return Carriage::kCopyData;
    case WM_SETTEXT:
      return Carriage::kTextIn;
    case WM_GETTEXT:
      return Carriage::kTextOut;
    case WM_NCCREATE:
    case WM_CREATE:
      return Carriage::kRefused;
    default:
      break;
  }
  // The class name is compared ignoring ASCII case.
  if (!posix::AsciiEqualNoCase(windowClass, std::wstring(kBrowseDialogClass))) return Carriage::kNumbers;
  if (message == BFFM_SETSTATUSTEXTW) return Carriage::kTextIn;
  // With wParam nonzero the message carries text; with wParam zero it is refused.
  if (message == BFFM_SETSELECTIONW) return wParam ? Carriage::kTextIn : Carriage::kRefused;
  return Carriage::kNumbers;
}

}  // namespace win32_impl
