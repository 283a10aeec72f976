// The running Windows version as one flag of os_flag_names.h, and the OS bitness.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// One flag, or 0 (not the NT family, or a version outside the table); 6.2 and later all count
// as kOsWin10, so kOsWin8 is never given.
int GetOsVersionFlag();
// Alias of GetNativeBitsText: "64" when the native processor architecture is AMD64, IA64 or
// ARM64, else "32".
std::wstring GetOsBitnessText();
// OsFlagsToNames(GetOsVersionFlag()) + "_" + GetOsBitnessText(), such as "Win7_64".
std::wstring GetOsNameAndBitness();

}  // namespace GAMELAUNCHER
