// What the launcher sets up for its HTTP transfers at start: the request headers every file
// download sends, and the CA bundle that TLS peers are checked against when the installation
// names one (config.ini beside the executable, [General] ca_bundle; a relative path is taken below
// the executable's folder). Without one, peers are checked against the system's store.
#pragma once

#include <map>
#include <string>

namespace GAMELAUNCHER {

// Header lines keyed by their prefix, which carries its own separator: a line is key + value.
using DefaultHeaders = std::map<std::string, std::string>;

// Adds the launcher's User-Agent (unless one is there) and drops libcurl's "Expect:".
void AddDefaultDownloadHeaders(DefaultHeaders& headers);

// The configured bundle's path; "" when config.ini names none. exeDir ends with a separator.
std::wstring ReadConfiguredCaBundle(const std::wstring& exeDir);

}  // namespace GAMELAUNCHER
