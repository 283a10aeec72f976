// The Windows system libraries a program looks functions up in ("kernel32.dll", "kernelbase.dll",
// "ntdll.dll"). They are part of this stand-in, so they have no file: each is a fixed module
// handle that exports the stand-in's own function that programs look up in that library.
#pragma once

#include <string>

#include "win32/types.h"

namespace win32_impl {

// name: a file name without folder, compared without case.
bool IsSystemModuleName(const std::string& name);
// The handle of a system library; null for any other name.
HMODULE SystemModuleHandle(const std::string& name);
bool IsSystemModuleHandle(HMODULE module);
// An export of a system library; null (ERROR_PROC_NOT_FOUND set) when it has none of that name.
FARPROC SystemModuleExport(HMODULE module, const char* procName);

}  // namespace win32_impl
