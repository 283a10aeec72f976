// The GuangFan login page: its address, kept enciphered in res/data/gfchannel beside the launcher,
// and the login code on the page the login lands on.
#pragma once

#include <optional>
#include <string>

namespace GAMELAUNCHER {

// The deciphered address of exeDir + "res/data/gfchannel", cut at its first NUL (the cipher's fill
// bytes), when it begins with the login prefix; "about:blank" otherwise.
std::string ReadGfChannelUrl(const std::wstring& exeDir);
// For a completed page: its "code" parameter, decoded, when the address begins with the login
// prefix and has one (an empty code included); nothing otherwise.
std::optional<std::string> GuangFanLandingCode(const std::string& address);

}  // namespace GAMELAUNCHER
