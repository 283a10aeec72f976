// The desktop window inside the window model: a fixed handle with no record in the session, so
// EnumWindows and the z-order never meet it; ResolveWindow gives its record.
#pragma once

#include <cstdint>

#include "internal/user/window_session.h"

namespace win32_impl {

// Even and below the first handle of a created window, so no window ever gets it.
constexpr std::uint32_t kDesktopWindowHandle = kFirstWindowHandle - 0x10;

// The desktop's record now: the primary monitor's rectangle, visible, of no process.
WindowRecord DesktopWindowRecord();

}  // namespace win32_impl
