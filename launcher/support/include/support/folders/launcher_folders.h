// Places relative to the launcher's own installation. The install root is the folder that holds
// the launcher's folder (for /opt/Platform/Launcher/x it is /opt/Platform/); it keeps the sibling
// folders "account/", "cache/", "gamebag/", "news/" and "plugin/". Folder texts end with a
// separator unless a function says otherwise.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The executable's folder without its trailing separator; "" when the path has none.
std::wstring GetExeDirNoSlash();
// out = GetExeDirNoSlash + "/".
void GetExeDirWithSlash(std::wstring& out);
// The running executable's file name; also writes "Current executable name: " and the name on a
// line of the standard output. "" when the module path cannot be read.
std::wstring GetExeFileName();
// The install root; for an executable in the file-system root the executable's folder text as
// it is ("" here), since there is no parent.
std::wstring GetInstallRootDir();

// Install root + "account/" + the account's folder + "/": the account itself when such a folder
// exists, else the Base64 of its UTF-8 bytes, created. The bare "account/" for an empty account.
std::wstring GetRootAccountDir(const std::wstring& account);
// Install root + "cache/", "gamebag/" and "plugin/"; nothing is created.
std::wstring GetRootCacheDir();
std::wstring GetRootGamebagDir();
std::wstring GetRootPluginDir();
// Install root + "news/", followed by the id and "/" when the id is positive; created when missing.
std::wstring GetRootNewsDir(const int& id);

}  // namespace GAMELAUNCHER
