// The network adapters of the machine as the adapter queries report them, read from the network
// stack (getifaddrs, /sys/class/net) or, for tests, from DV_WIN32_ADAPTERS (see
// win32/network_adapters.h).
#pragma once

#include <sys/socket.h>

#include <string>
#include <vector>

#include "win32/types.h"

namespace win32_impl {

struct AdapterAddress {
  sockaddr_storage address{};  // AF_INET or AF_INET6
  BYTE prefixLength = 0;
};

struct AdapterFacts {
  std::string name;
  DWORD index = 0;
  ULONG type = 1;  // IF_TYPE_OTHER
  bool up = false;
  ULONG mtu = 0;
  std::vector<BYTE> physicalAddress;  // empty when the adapter has none
  std::vector<AdapterAddress> addresses;
};

// In interface index order.
std::vector<AdapterFacts> ReadAdapters();

// The setting's text; false when it breaks the rules.
bool ParseAdapterSetting(const std::string& text, std::vector<AdapterFacts>& adapters);

}  // namespace win32_impl
