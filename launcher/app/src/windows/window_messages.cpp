/*
 * Returns the message ids, registered system-wide from fixed strings, that launchers exchange to
 * hide or show windows.
 */
#include "core/app/windows/window_messages.h"

namespace GAMELAUNCHER {

UINT HideMessage() { return RegisterWindowMessageW(L"{D17D208B-25FD-412C-8071-4567126B1123}"); }

UINT ShowHideMessage() { return RegisterWindowMessageW(L"{D17D208B-25FD-412C-8071-341234433333}"); }

}  // namespace GAMELAUNCHER
