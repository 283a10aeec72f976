// The classes CoCreateInstance makes: each creates a new object and asks it for riid.
#pragma once

#include "win32/com_objects.h"

namespace win32_impl {

HRESULT CreateShellLink(REFIID riid, void** object);
HRESULT CreateWbemLocator(REFIID riid, void** object);

}  // namespace win32_impl
