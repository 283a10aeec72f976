// Text operations on paths; none touches the disk. '\' and '/' both separate names; the texts
// these functions build use '/'.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// In place: every '\' becomes '/', then every run of separators collapses to one.
void NormalizePathSeparators(std::wstring& path);
// A copy ending with a separator. An empty text stays empty: it names no folder, and a lone
// separator would name the file-system root.
std::wstring EnsureTrailingBackslash(const std::wstring& path);
// Of a normalised copy: the text after the last separator ("" when the path ends with one; the
// whole path when it has none).
std::wstring GetFileNameOfPath(const std::wstring& path);
// Of a normalised copy: the text before the last separator; "" when it has none.
std::wstring GetDirectoryOfPath(const std::wstring& path);
// Of a normalised copy without one trailing separator: the text up to and including the last
// separator; "" for an empty path and when no separator is left.
std::wstring GetParentDirectory(const std::wstring& path);
// Of a normalised copy without its trailing separators: the text after the last separator.
std::wstring GetLastPathComponent(const std::wstring& path);
// The file name without its extension: from after the last separator to the last "." (to the
// end when the last "." lies in a folder name or there is none). Separators are not normalised.
std::wstring GetFileBaseName(const std::wstring& path);
// The text after the last "."; "" when there is none, when it is the first or the last
// character, or when a separator stands after it.
std::wstring GetFileExtension(const std::wstring& path);

}  // namespace GAMELAUNCHER
