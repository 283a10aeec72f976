/*
 * Pure text operations on paths: separator normalisation and picking out the file name, folder,
 * parent, last component, base name and extension. The name, folder, parent and last-component
 * functions first turn every backslash into '/' and collapse repeats. GetFileBaseName and
 * GetFileExtension work on the text as given and accept both separators.
 */
#include "support/files/path_text.h"

#include "internal/path_separators.h"

namespace GAMELAUNCHER {
namespace {

std::wstring Normalized(std::wstring path) {
  NormalizePathSeparators(path);
  return path;
}

}  // namespace

void NormalizePathSeparators(std::wstring& path) {
  std::wstring out;
  out.reserve(path.size());
  for (wchar_t c : path) {
    if (c == L'\\') c = L'/';
    // Repeated separators collapse, so "C:\a//b" gives "C:/a/b", and a leading "\\" becomes a
    // single "/".
    if (c == L'/' && !out.empty() && out.back() == L'/') continue;
    out.push_back(c);
  }
  path.swap(out);
}

std::wstring EnsureTrailingBackslash(const std::wstring& path) {
  // Appends '/', not a backslash; an empty path stays empty.
  if (path.empty() || path.back() == L'/' || path.back() == L'\\') return path;
  return path + L'/';
}

std::wstring GetFileNameOfPath(const std::wstring& path) {
  std::wstring text = Normalized(path);
  std::size_t slash = text.rfind(L'/');
  // "a/b.txt" gives "b.txt"; a path without a slash is returned whole.
  return slash == std::wstring::npos ? text : text.substr(slash + 1);
}

std::wstring GetDirectoryOfPath(const std::wstring& path) {
  std::wstring text = Normalized(path);
  std::size_t slash = text.rfind(L'/');
  // Without a slash the result is empty; "a/b/" gives "a/b".
  return slash == std::wstring::npos ? std::wstring() : text.substr(0, slash);
}

std::wstring GetParentDirectory(const std::wstring& path) {
  if (path.empty()) return std::wstring();
  std::wstring text = Normalized(path);
  // One trailing '/' is dropped and the result keeps its own trailing slash: "C:/a/b/" gives
  // "C:/a/".
  if (text.back() == L'/') text.pop_back();
  std::size_t slash = text.rfind(L'/');
  return slash == std::wstring::npos ? std::wstring() : text.substr(0, slash + 1);
}

std::wstring GetLastPathComponent(const std::wstring& path) {
  std::wstring text = Normalized(path);
  while (!text.empty() && text.back() == L'/') text.pop_back();
  std::size_t slash = text.rfind(L'/');
  return slash == std::wstring::npos ? text : text.substr(slash + 1);
}

std::wstring GetFileBaseName(const std::wstring& path) {
  std::size_t slash = path.find_last_of(kPathSeparators);
  std::size_t start = slash == std::wstring::npos ? 0 : slash + 1;
  std::size_t dot = path.rfind(L'.');
  // A dot before the last separator is ignored: "dir.v2/file" gives "file", and "a/b.tar.gz" gives
  // "b.tar".
  std::size_t end = dot == std::wstring::npos || dot < start ? path.size() : dot;
  return path.substr(start, end - start);
}

std::wstring GetFileExtension(const std::wstring& path) {
  std::size_t dot = path.rfind(L'.');
  // A leading dot, as in ".profile", or a dot at the very end gives no extension.
  if (dot == std::wstring::npos || dot == 0 || dot + 1 == path.size()) return std::wstring();
  std::size_t slash = path.find_last_of(kPathSeparators);
  // A dot inside a folder name gives no extension: "a.b/c" yields empty.
  if (slash != std::wstring::npos && slash > dot) return std::wstring();
  return path.substr(dot + 1);
}

}  // namespace GAMELAUNCHER
