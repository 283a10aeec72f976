// The COM basics: per-thread initialisation and GUIDs. Objects: win32/com_objects.h.
#pragma once

#include "win32/types.h"

constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
constexpr DWORD COINIT_DISABLE_OLE1DDE = 0x4;
constexpr DWORD COINIT_SPEED_OVER_MEMORY = 0x8;

constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106);

// Counted per thread: S_OK the first time, S_FALSE again in the same mode, RPC_E_CHANGED_MODE in
// the other mode (not counted). Each successful call is paired with CoUninitialize.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
void CoUninitialize();
// A random (version 4) GUID.
HRESULT CoCreateGuid(GUID* guid);
