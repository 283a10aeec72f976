// The local IPv4 address that client-event records carry as "client_ip".
#pragma once

#include <string>
#include <vector>

namespace GAMELAUNCHER {

inline constexpr char kLocalIpUnknown[] = "Get IP failed.";

// The address in dotted decimal, found at the first call and kept: the first IPv4 address the host
// name resolves to that is not a loopback one, else the first IPv4 address of an interface that is
// up and not a loopback one, else the first the host name resolves to; kLocalIpUnknown when there
// is none. Any thread may call it.
std::string GetLocalIpText();

// The rule above over addresses already found (dotted decimal, in the order the system gave them).
std::string ChooseLocalIp(const std::vector<std::string>& hostNameAddresses,
                          const std::vector<std::string>& upInterfaceAddresses);

}  // namespace GAMELAUNCHER
