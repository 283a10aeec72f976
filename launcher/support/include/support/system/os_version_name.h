// The Windows version as an id and a name, and the OS description the launcher reports.
//
//   id  version (major.minor, build)                      name
//   0   below 5, or 5.0                                   "Win2000Pre"
//   1   5.1                                               "WinXP"
//   2   5.2 and later 5.x                                 "WinSer2003"
//   3   6.0                                               "WinVista"
//   4   6.1                                               "Win7"
//   5   6.2                                               "Win8"
//   6   6.3 and later 6.x                                 "Win8.1"
//   7   10 below build 22000                              "Win10"
//   21  10 from build 22000, or 11                        "Win11"
//   22  any other major, or no version to be had          "WinLast"
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The id for those numbers.
int ClassifyOsVersion(unsigned major, int minor, unsigned build);
// The id of the running Windows: from the file version of "kernel32.dll" (else
// "kernelbase.dll"), else from the version query.
int GetOsVersionId();
// The name of that id; "WinUnknown" for an id outside the table.
std::wstring GetOsVersionName();
// GetOsVersionName + "_" + GetNativeBitsText, such as Win10_64, kept once formed; "Windows" when
// no name could be formed.
std::wstring GetOsDescription();
// "Windows 2000" (5.0), "Windows XP" (5.1), "Windows 2003" (5.2), "windows vista" (6.0),
// "windows 7" (6.1), "windows 10" (6.2); any other version leaves out unchanged.
void GetOsNameA(std::string& out);

}  // namespace GAMELAUNCHER
