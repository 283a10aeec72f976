// The toolkit's own messages to its windows. They lie at the top of the application range, which
// the launcher does not use; the numbers are fixed because registered numbers differ between
// stand-in sessions, and one process may meet several.
#pragma once

#include "windows.h"

namespace duilib_impl {

// wParam: a pending DriveTask of this process (see window_registry.h).
constexpr UINT kDriveMessage = WM_APP + 0x3F00;
// Raises "windowinit" once.
constexpr UINT kWindowInitMessage = WM_APP + 0x3F01;
// Re-applies the language texts.
constexpr UINT kApplyTextsMessage = WM_APP + 0x3F02;

}  // namespace duilib_impl
