// Names of the running Windows version built from the version flags of os_flag_names.h.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// Alias of GetOsVersionFlag.
int GetOsFlags();
// The names of the set flags in bit order joined by "/" (UTF-8); "" for 0.
std::string GetOsNames(int flags);
// Aliases of GetOsNameWithSuffix: the names, then "_" and the suffix when it is not empty.
std::wstring GetOsNameW(int flags, const wchar_t* suffix);
std::wstring GetOsNameText(int flags, const wchar_t* suffix);
// "64" for AMD64 and IA64 processors, "32" for all others (ARM64 included).
std::wstring GetOsBitsText();
// GetOsNames(GetOsFlags()) + "_" + GetOsBitsText(), such as Win7_64; "_64" when the version is
// unknown.
std::wstring GetOsDescriptionText();

}  // namespace GAMELAUNCHER
