// The launcher's configured data folder: a key of section "General" of the "config.ini" beside the
// executable, with the BlueStacks edition's install folder as the first choice and the install
// drive choice as the fallback. Folder texts end with a separator when the value does.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

// "InstallDir" of HKEY_LOCAL_MACHINE "Software\Wow6432Node\BlueStacks_dravon" with every
// "BlueStacks_dravon/ProgramFiles/" (either separator) removed; "" when the key or value is
// missing.
std::wstring GetBlueStacksInstallDir();
// The BlueStacks folder, else the key's value in the launcher's settings, each trimmed with its
// drive letter in lower case, and used when it is not empty, not on drive G: and an existing
// folder. Else the root SelectInstallDrive chooses (asking for minFreeKiB, 5 GiB when 0; the
// chosen drive's free KiB come back in it) + "Veltrove/"; when no drive can be chosen the
// unusable value stays. The result is written to the settings, created when missing, made hidden
// and returned.
std::wstring ResolveConfiguredFolder(const std::wstring& key, std::uint64_t& minFreeKiB);
// ResolveConfiguredFolder(key, minFreeKiB) + "download/".
std::wstring GetConfiguredDownloadDir(const std::wstring& key, std::uint64_t& minFreeKiB);
// Of "dl_path" with the 5 GiB minimum: + "download/app/", + "install/", + "BlueStacks_dravon/".
std::wstring GetConfiguredAppDir();
std::wstring GetConfiguredInstallDir();
std::wstring GetConfiguredEmulatorDir();

}  // namespace GAMELAUNCHER
