// Win32_NetworkAdapter: the network adapters of the IP helper's queries, loopback left out as
// Windows leaves it out of this class.
#include <cstdio>

#include "internal/system/adapter_facts.h"
#include "internal/wmi/wmi_classes.h"
#include "win32/network_adapters.h"

namespace win32_impl {
namespace {

std::string MacAddress(const std::vector<BYTE>& bytes) {
  std::string text;
  for (BYTE byte : bytes) {
    char pair[4];
    std::snprintf(pair, sizeof pair, text.empty() ? "%02X" : ":%02X", byte);
    text += pair;
  }
  return text;
}

std::string AdapterType(ULONG type) {
  switch (type) {
    case IF_TYPE_ETHERNET_CSMACD:
    case IF_TYPE_IEEE80211:  // Windows shows wireless adapters as Ethernet too
      return "Ethernet 802.3";
    case IF_TYPE_WWANPP:
    case IF_TYPE_WWANPP2:
      return "Wide Area Network (WAN)";
    default:
      return "";
  }
}

}  // namespace

std::vector<WmiObject> NetworkAdapterObjects() {
  std::vector<WmiObject> objects;
  for (const AdapterFacts& adapter : ReadAdapters()) {
    if (adapter.type == IF_TYPE_SOFTWARE_LOOPBACK) continue;
    objects.push_back({
        TextProperty(L"Name", adapter.name),
        TextProperty(L"Description", adapter.name),
        TextProperty(L"Manufacturer", ""),
        TextProperty(L"MACAddress", MacAddress(adapter.physicalAddress)),
        TextProperty(L"AdapterType", AdapterType(adapter.type)),
    });
  }
  return objects;
}

}  // namespace win32_impl
