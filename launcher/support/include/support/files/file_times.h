// File times. A time text is the local time as year/month/day hour:minute:second without
// leading zeros, such as 2024/3/7 9:5:3.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

// The creation time as a file time (100 ns since 1601, UTC). 0, with "Failed to open file " and
// the path on the standard output, when the file cannot be opened for reading while sharing only
// reading (a file that another handle writes cannot).
std::uint64_t GetFileCreationTime(const std::wstring& path);
// The time texts of a file; false and out = "" when its status cannot be read.
bool GetFileAccessTimeText(const std::wstring& path, std::wstring& out);
bool GetFileModifiedTimeText(const std::wstring& path, std::wstring& out);
bool GetFileCreationTimeText(const std::wstring& path, std::wstring& out);
// The same of the running executable; "" on failure.
std::wstring GetExeCreationTimeText();
std::wstring GetExeModifiedTimeText();
// The two above, kept once found.
std::wstring GetExeCreationTimeTextCached();
std::wstring GetExeModifiedTimeTextCached();

}  // namespace GAMELAUNCHER
