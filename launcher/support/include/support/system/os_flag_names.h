// Names of the Windows version flags.
#pragma once

#include <string>

namespace GAMELAUNCHER {

enum OsVersionFlag : int {
  kOs2000 = 0x1,
  kOs2000Server = 0x2,
  kOsXP = 0x4,
  kOs2003 = 0x8,
  kOsVista = 0x10,
  kOs2008 = 0x20,
  kOsWin7 = 0x40,
  kOsWin8 = 0x80,
  kOsWin10 = 0x100,
};

// The names of all set bits in flag order ("2000", "2000Server", "XP", "2003", "Vista", "2008",
// "Win7", "Win8", "Win10") joined by "/"; "" for 0.
std::wstring OsFlagsToNames(int flags);
// OsFlagsToNames, then "_" and the suffix when it is not empty (nor null).
std::wstring GetOsNameWithSuffix(int flags, const wchar_t* suffix);

}  // namespace GAMELAUNCHER
