/*
 * Answers whether a path names a file, a folder or nothing, and whether a file is locked.
 * FileExists and DirectoryExists go through a find search, which accepts wildcards and reports the
 * first match. PathIsFile and GetPathKind read the attributes of the exact path.
 */
#include "support/files/file_existence.h"

#include "support/files/path_text.h"
#include "support/system/owned_handle.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// The attributes of the prepared path's first match, or INVALID_FILE_ATTRIBUTES.
DWORD FirstMatchAttributes(const std::wstring& path) {
  std::wstring text = path;
  NormalizePathSeparators(text);
  while (!text.empty() && (text.back() == L'/' || text.back() == L'\\')) text.pop_back();
  WIN32_FIND_DATAW data{};
  HANDLE search = FindFirstFileW(text.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return INVALID_FILE_ATTRIBUTES;
  FindClose(search);
  return data.dwFileAttributes;
}

}  // namespace

bool FileExists(const std::wstring& path) {
  DWORD attributes = FirstMatchAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::wstring& path) {
  DWORD attributes = FirstMatchAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool PathIsFile(const wchar_t* path) {
  DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int GetPathKind(const wchar_t* path) {
  DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  // 0 means missing, 1 a file, 2 a folder.
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 2 : 1;
}

bool IsFileLocked(const std::wstring& path) {
  if (!FileExists(path)) return false;
  // Opening for read and write with share mode 0 fails while another handle has the file open; any
  // failure, access denial included, reads as locked.
  const OwnedHandle file(
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  return !file;
}

bool IsDotOrDotDot(const std::wstring& name) { return name == L"." || name == L".."; }

}  // namespace GAMELAUNCHER
