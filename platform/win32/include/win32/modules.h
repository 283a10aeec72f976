// Dynamic libraries: the stand-ins of outside DLLs are shared libraries named as the launcher names
// them ("playhost.dll"), loaded with dlopen. An HMODULE is the library's dlopen handle;
// GetModuleHandleW(nullptr) is the executable.
//
// A name without a folder first matches a library already loaded (file name, without case). A
// relative name is then looked for beside the executable, in the folder SetDllDirectoryW set, and
// in the current folder unless SetDllDirectoryW set one (a full path is taken as it is). A file
// that is found but cannot be loaded is ERROR_BAD_EXE_FORMAT, none found ERROR_MOD_NOT_FOUND. A
// library's own dependencies are found through its run path ($ORIGIN), which SetDllDirectoryW
// cannot change on Linux. GetProcAddress finds the library's own exported C symbols by name, not
// those of the libraries it uses; ordinals are not served.
// The system libraries "kernel32.dll", "kernelbase.dll" and "ntdll.dll" are part of this stand-in:
// by those bare names they are always loaded, have no file (GetModuleFileNameW fails with
// ERROR_MOD_NOT_FOUND), and export what programs look up in them: GetNativeSystemInfo (kernel32,
// kernelbase) and RtlGetVersion (ntdll).
#pragma once

#include "win32/types.h"

constexpr DWORD LOAD_WITH_ALTERED_SEARCH_PATH = 0x00000008;

HMODULE LoadLibraryW(LPCWSTR fileName);
// flags: 0 or LOAD_WITH_ALTERED_SEARCH_PATH (the search above either way); file must be null.
HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags);
// Each load counts; the library is unloaded when the last load is freed.
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// A loaded library by file name or path without taking a load; null: the executable.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// The file of a module (null: the executable). A path that does not fit is cut to size - 1
// characters and terminated; the result is then size with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
// The same in UTF-8 bytes; a cut never splits a character.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
// Adds a folder to the library search in place of the current folder; null restores the default
// search, an empty text only drops the current folder.
BOOL SetDllDirectoryW(LPCWSTR pathName);
