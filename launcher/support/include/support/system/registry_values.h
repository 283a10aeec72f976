// Reading and writing one registry value in one call.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {

// Opens subKey with KEY_READ (plus wowFlag when IsWindows64Bit answers 1) and reads the value into
// data, at most size bytes; true when the read succeeds. The stored type and length are not
// reported back.
bool RegReadValue(HKEY root, const wchar_t* subKey, const wchar_t* name, DWORD type, BYTE* data, DWORD size,
                  REGSAM wowFlag);
// Creates or opens subKey (a lasting key) with KEY_WRITE (plus wowFlag on 64-bit Windows) and
// writes the value; true on success.
bool RegWriteValue(HKEY root, const wchar_t* subKey, const wchar_t* name, DWORD type, const BYTE* data, DWORD size,
                   REGSAM wowFlag);
// Writes a text of at most 511 characters as REG_SZ; false for a longer or null text.
bool RegSetSzValue(HKEY key, const wchar_t* name, const wchar_t* text);

}  // namespace GAMELAUNCHER
