// The registry: one store per user, kept in files under $DV_WIN32_ROOT/registry, with the roots
// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE. HKEY_CLASSES_ROOT is the merged view of their
// Software\Classes keys: a key is the user's when HKCU has it, else the machine's, and a new key
// is made beside its closest existing ancestor (the user's side first, the user's side when none).
//
// The functions return the Windows error code and leave GetLastError alone. Names of keys and
// values are matched without case. String data is counted in bytes of the caller's wchar_t
// (4 bytes here, terminator included as written) for the W calls and in UTF-8 bytes for the A
// calls. There is one registry view: KEY_WOW64_32KEY and KEY_WOW64_64KEY are accepted and
// address the same keys. Volatile keys are dropped at the first use after the machine restarts.
// A store file that cannot be read as a store makes every call on its root fail with
// ERROR_BADDB and is never overwritten. A key name over 255 characters, or a value name over
// 16383, is ERROR_INVALID_PARAMETER. So is a key name, value name or string data holding a unit
// that is no Unicode scalar value (a lone surrogate, anything above U+10FFFF): the store keeps
// UTF-8 text, where such a unit has no form, and Windows' UTF-16 cannot hold the units above
// U+10FFFF at all; refusing is better than keeping a different name that the caller's own name
// would never find again. Changes reach the store file before the call returns
// (other processes see them at once); RegFlushKey also forces them to disk. Keys that a create
// makes on the way to the one asked for are lasting ones (as the standard keys they stand for
// are on Windows) unless they are below a volatile key.
// HKEY_LOCAL_MACHINE\HARDWARE\DESCRIPTION\System\BIOS is the machine's: its values are the SMBIOS
// facts of the DMI folder (DV_WIN32_DMI_ID, see win32/wbem.h), read again at every use.
#pragma once

#include "win32/types.h"

using REGSAM = DWORD;

// The predefined roots: (LONG)0x8000000n, sign-extended as on Windows.
inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<LONG_PTR>(-0x80000000LL));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<LONG_PTR>(-0x7FFFFFFFLL));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<LONG_PTR>(-0x7FFFFFFELL));

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM KEY_READ = 0x00020019;
constexpr REGSAM KEY_WRITE = 0x00020006;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0x0;
constexpr DWORD REG_OPTION_VOLATILE = 0x1;

constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                        const LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
// Creates or opens with all access; an empty or null subKey hands back key itself.
LSTATUS RegCreateKeyW(HKEY key, LPCWSTR subKey, PHKEY result);
LSTATUS RegCloseKey(HKEY key);

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataBytes);
LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataBytes);
// String types take whole wchar_t units: a byte count that is not a multiple of sizeof(wchar_t)
// is ERROR_INVALID_PARAMETER.
LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataBytes);
LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName);
// Deletes a key without subkeys; one with subkeys is ERROR_ACCESS_DENIED.
LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey);
LSTATUS RegFlushKey(HKEY key);

// The key and its non-volatile subkeys to a new file in the store's own text format
// (ERROR_ALREADY_EXISTS when the file is there), and back: a restore replaces the key's values
// and subkeys with the file's.
LSTATUS RegSaveKeyW(HKEY key, LPCWSTR file, const LPSECURITY_ATTRIBUTES security);
LSTATUS RegRestoreKeyW(HKEY key, LPCWSTR file, DWORD flags);
