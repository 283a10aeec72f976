// Win32 paths to native ones, by the rules of win32/paths.h. Every function that hands a path to
// the system goes through here.
#pragma once

#include <string>

#include "win32/types.h"

namespace win32_impl {

enum class PathKind {
  Name,     // every character Windows forbids in names fails
  Pattern,  // the last name may also hold the wildcards '*' and '?'
};

// ERROR_SUCCESS with the native path (UTF-8, '/' only), or the Windows error code.
DWORD TranslatePath(const wchar_t* path, std::string& native, PathKind kind = PathKind::Name);
// The same; on failure sets the last error and returns false.
bool NativePath(const wchar_t* path, std::string& native, PathKind kind = PathKind::Name);

// Resolves repeated separators, "." and ".." of a '/' path by text. ".." stops at "/" in an
// absolute path and stays in front of a relative one; an empty relative result is "."; a
// trailing separator stays.
std::string NormalizeNative(const std::string& path);

// True when the text starts with an ASCII letter and a colon.
bool StartsWithDriveLetter(const std::wstring& path);

}  // namespace win32_impl
