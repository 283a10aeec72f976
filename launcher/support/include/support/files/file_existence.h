// Whether files and folders exist. FileExists, DirectoryExists and IsFileLocked search the path
// (separators normalised, trailing ones removed) with the platform's first-file search, so a path
// with wildcards is tested by its first match.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The path is found and its first match is not a folder.
bool FileExists(const std::wstring& path);
// The path is found and its first match is a folder.
bool DirectoryExists(const std::wstring& path);
// The attributes can be read and are not those of a folder.
bool PathIsFile(const wchar_t* path);
// 0 when the attributes cannot be read, 2 for a folder, 1 otherwise.
int GetPathKind(const wchar_t* path);
// An existing file that cannot be opened for reading and writing without sharing.
bool IsFileLocked(const std::wstring& path);
// "." or "..".
bool IsDotOrDotDot(const std::wstring& name);

}  // namespace GAMELAUNCHER
