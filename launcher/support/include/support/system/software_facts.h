// Versions and settings of software on the machine, read from the registry and from version
// resources.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

// HKEY_LOCAL_MACHINE "SOFTWARE\Microsoft\DirectX" value "Version" through RegistryKey (opened
// read-only, created when missing); true and out set when it could be read.
bool GetDirectXVersion(std::wstring& out);
// The version is not determined: out = "" and 0.
int GetIeVersion(std::wstring& out);
// The same DirectX value as a REG_SZ of any length, kept once non-empty; "" when absent.
std::wstring GetDirectXVersionCached();
// The current user's https handler: "ProgId" of
// "Software\Microsoft\Windows\Shell\Associations\UrlAssociations\https\UserChoice" when it is a
// REG_SZ; "" otherwise.
std::wstring GetDefaultBrowserProgId();
// Internet Explorer's major version x 1000, from "Version" or "svcVersion" (the number before
// the first "."), else from "Build" (/ 10000 x 1000), else 10000.
int GetIeMajorVersion();
// The major file version of "mshtml.dll" (0 when it has none); the whole version goes to the
// debugger output.
std::uint16_t GetMshtmlMajorVersion();
// 1 when Windows is newer than version 5 and the machine policy "EnableLUA" is the DWORD 1.
int IsUacEnabled();

}  // namespace GAMELAUNCHER
