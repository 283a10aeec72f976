/*
 * Implements a handful of shlwapi path helpers on wide strings. They accept both '\' and '/' as
 * separators and write '/' wherever a separator is added. PathCombineW joins and then
 * canonicalizes by text through Canonical, while the existence checks go through
 * GetFileAttributesW. Output buffers are treated as holding MAX_PATH characters.
 */
#include <cwchar>
#include <string>

#include "internal/files/native_path.h"
#include "internal/text/utf.h"
#include "win32/files.h"
#include "win32/shlwapi.h"

using namespace win32_impl;

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsAbsolute(const std::wstring& path) {
  return (!path.empty() && IsSeparator(path[0])) || StartsWithDriveLetter(path);
}

// "." and ".." resolved by text, keeping a drive letter as it is written.
std::wstring Canonical(std::wstring path) {
  for (wchar_t& c : path) {
    if (c == L'\\') c = L'/';
  }
  // A drive prefix is split off so only the rest is normalized: C:\a\..\b becomes C: followed by
  // NormalizeNative of /a/../b.
  std::wstring drive = StartsWithDriveLetter(path) ? path.substr(0, 2) : std::wstring();
  std::wstring rest = path.substr(drive.size());
  return rest.empty() ? drive : drive + FromUtf8(NormalizeNative(ToUtf8(rest)));
}

}  // namespace

BOOL PathFileExistsW(LPCWSTR path) { return path && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

BOOL PathFileExistsA(LPCSTR path) { return path && PathFileExistsW(FromUtf8(path).c_str()); }

BOOL PathIsDirectoryW(LPCWSTR path) {
  DWORD attributes = path ? GetFileAttributesW(path) : INVALID_FILE_ATTRIBUTES;
  bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  // A directory yields the FILE_ATTRIBUTE_DIRECTORY value rather than 1.
  return folder ? static_cast<BOOL>(FILE_ATTRIBUTE_DIRECTORY) : FALSE;
}

LPWSTR PathFindFileNameW(LPCWSTR path) {
  if (!path) return nullptr;
  const wchar_t* name = path;
  for (const wchar_t* c = path; *c; ++c) {
    bool separator = IsSeparator(*c) || *c == L':';
    if (separator && c[1] && !IsSeparator(c[1])) name = c + 1;
  }
  return const_cast<LPWSTR>(name);
}

LPWSTR PathCombineW(LPWSTR buffer, LPCWSTR folder, LPCWSTR file) {
  if (!buffer) return nullptr;
  // The buffer is emptied first so that every failure below leaves an empty string.
  buffer[0] = L'\0';
  if (!folder && !file) return nullptr;
  std::wstring base = folder ? folder : L"";
  std::wstring name = file ? file : L"";
  std::wstring joined;
  // An absolute file name replaces the folder entirely.
  if (IsAbsolute(name) || base.empty()) {
    joined = name;
  } else if (name.empty()) {
    joined = base;
  } else {
    joined = base + (IsSeparator(base.back()) ? L"" : L"/") + name;
  }
  std::wstring result = Canonical(joined);
  if (result.size() >= MAX_PATH) return nullptr;
  std::wcscpy(buffer, result.c_str());
  return buffer;
}

LPWSTR PathAddBackslashW(LPWSTR path) {
  if (!path) return nullptr;
  size_t length = std::wcslen(path);
  if (length == 0 || IsSeparator(path[length - 1])) return path + length;
  // Growing by one character needs length + 2 slots with the terminator, so only strings of at
  // most MAX_PATH - 2 characters can grow.
  if (length + 1 >= MAX_PATH) return nullptr;
  path[length] = L'/';
  path[length + 1] = L'\0';
  return path + length + 1;
}

BOOL PathUnquoteSpacesW(LPWSTR path) {
  if (!path) return FALSE;
  size_t length = std::wcslen(path);
  if (length < 2 || path[0] != L'"' || path[length - 1] != L'"') return FALSE;
  // Shifts the inner length - 2 characters left over the opening quote; a string of just two
  // quotes becomes empty.
  std::wmemmove(path, path + 1, length - 2);
  path[length - 2] = L'\0';
  return TRUE;
}
