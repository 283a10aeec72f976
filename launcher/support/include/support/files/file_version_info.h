// Version resources of executables and libraries: the fixed numeric version (four 16-bit parts,
// such as 3.1.0.17), the version strings of the first translation, and the running executable's
// own version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "windows.h"

namespace GAMELAUNCHER {

// The four parts joined by "."; false (out unchanged) when the file has no version resource or
// its fixed block cannot be read.
bool GetFileVersionNumbers(const std::wstring& path, std::wstring& out);
// Clears out, then appends the four parts in order; false (out empty) under the same conditions.
bool GetFileVersionParts(const std::wstring& path, std::vector<std::uint16_t>* out);
// The FileVersion string of the first translation; "unknown_version" when the file has no
// version resource; "" when it cannot be read, has no translation or no such string.
std::wstring GetFileVersionString(const std::wstring& path);
// The same for FileDescription, with "unknown description".
std::wstring GetFileDescription(const std::wstring& path);
std::wstring GetExeDescription();
// Language id << 16 | code page of the first translation; false when there is none.
bool GetFirstTranslation(const std::wstring& path, std::uint32_t* out);
// The fixed block of a file or of a module asked for by name; false when it cannot be read.
bool GetModuleFixedVersion(std::wstring name, VS_FIXEDFILEINFO* out);

// Sets *out to 0, then, when the version is read, to ((major * 256 + minor) * 256 + build) * 256
// + revision in 32-bit arithmetic (parts above 255 spill into their neighbours) and returns 1;
// otherwise 0.
int GetFileVersionPacked(const std::wstring& path, int* out);
// The same of the running executable.
int GetOwnVersionPacked(int* out);
// GetFileVersionNumbers of the running executable.
bool GetOwnVersionText(std::wstring& out);
// GetOwnVersionText, kept once found.
std::wstring GetExeVersionTextCached();
// GetOwnVersionPacked, kept once non-zero.
int GetExeVersionNumber();

}  // namespace GAMELAUNCHER
