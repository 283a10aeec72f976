/*
 * Builds the list of network adapters, either from the running system or from a DV_WIN32_ADAPTERS
 * setting that replaces it. The system path takes names and indexes from if_nameindex and adds
 * IPv4 and IPv6 addresses from getifaddrs. It then reads type, MTU and hardware address from
 * /sys/class/net and sorts the result by index. The setting path parses semicolon-separated
 * entries of comma-separated fields, and a setting that fails to parse gives no adapters at all.
 */
#include "internal/system/adapter_facts.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "win32/network_adapters.h"

namespace win32_impl {
namespace {

// Hardware types of /sys/class/net/<name>/type (ARPHRD_*).
constexpr int kArpEther = 1;
constexpr int kArpLoopback = 772;
constexpr int kArpTunnel = 768;
constexpr int kArpTunnel6 = 769;
constexpr int kArpSit = 776;
constexpr int kArpGre = 778;
constexpr int kArpNone = 65534;  // tun devices

// Reads only the first line; an absent entry gives an empty string, which later parses as 0 or as
// no address.
std::string ReadSysFile(const std::string& name, const char* entry) {
  std::ifstream in("/sys/class/net/" + name + "/" + entry);
  std::string text;
  std::getline(in, text);
  return text;
}

bool SysEntryExists(const std::string& name, const char* entry) {
  struct stat info {};
  return stat(("/sys/class/net/" + name + "/" + entry).c_str(), &info) == 0;
}

ULONG TypeOf(const std::string& name) {
  // An unreadable type becomes 0 through atoi and so ends as IF_TYPE_OTHER, unless uevent or the
  // wireless entries say otherwise.
  int hardware = std::atoi(ReadSysFile(name, "type").c_str());
  switch (hardware) {
    case kArpLoopback:
      return IF_TYPE_SOFTWARE_LOOPBACK;
    case kArpTunnel:
    case kArpTunnel6:
    case kArpSit:
    case kArpGre:
    case kArpNone:
      return IF_TYPE_TUNNEL;
    default:
      break;
  }
  std::ifstream uevent("/sys/class/net/" + name + "/uevent");
  std::string line;
  while (std::getline(uevent, line)) {
    if (line == "DEVTYPE=wlan") return IF_TYPE_IEEE80211;
    if (line == "DEVTYPE=wwan") return IF_TYPE_WWANPP;
  }
  // Wireless devices without a DEVTYPE line are still recognized through these sysfs entries.
  if (SysEntryExists(name, "wireless") || SysEntryExists(name, "phy80211")) return IF_TYPE_IEEE80211;
  return hardware == kArpEther ? IF_TYPE_ETHERNET_CSMACD : IF_TYPE_OTHER;
}

// "aa:bb:..." into bytes; false when it is not 6 or 8 hex pairs.
bool ParseMac(const std::string& text, std::vector<BYTE>& bytes) {
  bytes.clear();
  // Empty text means no hardware address and is accepted with no bytes.
  if (text.empty()) return true;
  size_t pos = 0;
  while (true) {
    if (pos + 2 > text.size() || !std::isxdigit(static_cast<unsigned char>(text[pos])) ||
        !std::isxdigit(static_cast<unsigned char>(text[pos + 1]))) {
      return false;
    }
    // Each pair is checked as two hex digits first, so "aa:bb:cc:dd:ee:ff" gives six bytes while
    // "a:bb" fails.
    bytes.push_back(static_cast<BYTE>(std::strtoul(text.substr(pos, 2).c_str(), nullptr, 16)));
    pos += 2;
    if (pos == text.size()) break;
    if (text[pos] != ':') return false;
    ++pos;
  }
  return bytes.size() == 6 || bytes.size() == 8;
}

BYTE PrefixOf(const sockaddr* mask) {
  if (!mask) return 0;
  const unsigned char* bytes = nullptr;
  size_t count = 0;
  if (mask->sa_family == AF_INET) {
    bytes = reinterpret_cast<const unsigned char*>(&reinterpret_cast<const sockaddr_in*>(mask)->sin_addr);
    count = 4;
  } else if (mask->sa_family == AF_INET6) {
    bytes = reinterpret_cast<const sockaddr_in6*>(mask)->sin6_addr.s6_addr;
    count = 16;
  }
  int bits = 0;
  for (size_t i = 0; i < count; ++i) bits += __builtin_popcount(bytes[i]);
  return static_cast<BYTE>(bits);
}

std::vector<AdapterFacts> ReadSystemAdapters() {
  std::map<std::string, AdapterFacts> byName;
  if (struct if_nameindex* names = if_nameindex()) {
    for (struct if_nameindex* entry = names; entry->if_index != 0; ++entry) {
      AdapterFacts& adapter = byName[entry->if_name];
      adapter.name = entry->if_name;
      adapter.index = entry->if_index;
    }
    if_freenameindex(names);
  }
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (ifaddrs* item = list; item; item = item->ifa_next) {
      auto found = byName.find(item->ifa_name);
      // Entries whose name if_nameindex did not list are ignored.
      if (found == byName.end()) continue;
      AdapterFacts& adapter = found->second;
      // Flags are read before the address check, so an entry with no usable address still sets the
      // up state.
      adapter.up = (item->ifa_flags & IFF_UP) != 0 && (item->ifa_flags & IFF_RUNNING) != 0;
      if (!item->ifa_addr) continue;
      int family = item->ifa_addr->sa_family;
      if (family != AF_INET && family != AF_INET6) continue;
      AdapterAddress address;
      // Only as many bytes as the family's sockaddr holds are copied from the system list.
      std::memcpy(&address.address, item->ifa_addr, family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6));
      address.prefixLength = PrefixOf(item->ifa_netmask);
      adapter.addresses.push_back(address);
    }
    freeifaddrs(list);
  }
  std::vector<AdapterFacts> adapters;
  for (auto& [name, adapter] : byName) {
    adapter.type = TypeOf(name);
    adapter.mtu = static_cast<ULONG>(std::strtoul(ReadSysFile(name, "mtu").c_str(), nullptr, 10));
    std::vector<BYTE> mac;
    // Loopback never gets a hardware address, and an all-zero address is dropped.
    bool hasMac = adapter.type != IF_TYPE_SOFTWARE_LOOPBACK && ParseMac(ReadSysFile(name, "address"), mac);
    if (hasMac && std::any_of(mac.begin(), mac.end(), [](BYTE b) { return b != 0; })) adapter.physicalAddress = mac;
    adapters.push_back(std::move(adapter));
  }
  // The map orders adapters by name, so sorting restores interface index order.
  std::sort(adapters.begin(), adapters.end(),
            [](const AdapterFacts& a, const AdapterFacts& b) { return a.index < b.index; });
  return adapters;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (true) {
    size_t end = text.find(separator, pos);
    // Always returns at least one part: "a;" gives "a" and an empty string, and empty text gives
    // one empty part.
    parts.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    if (end == std::string::npos) return parts;
    pos = end + 1;
  }
}

bool ParseKind(const std::string& text, ULONG& type) {
  static const std::pair<const char*, ULONG> kKinds[] = {{"ethernet", IF_TYPE_ETHERNET_CSMACD},
                                                         {"wifi", IF_TYPE_IEEE80211},
                                                         {"loopback", IF_TYPE_SOFTWARE_LOOPBACK},
                                                         {"tunnel", IF_TYPE_TUNNEL},
                                                         {"cellular", IF_TYPE_WWANPP},
                                                         {"other", IF_TYPE_OTHER}};
  for (const auto& [name, value] : kKinds) {
    if (text == name) {
      type = value;
      return true;
    }
  }
  // Besides the names, a decimal type of up to five digits is allowed, but 0 is rejected.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 5) return false;
  type = static_cast<ULONG>(std::strtoul(text.c_str(), nullptr, 10));
  return type > 0;
}

bool ParseAddress(const std::string& text, AdapterAddress& address) {
  size_t slash = text.find('/');
  std::string host = text.substr(0, slash);
  int maxPrefix = 0;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&address.address);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&address.address);
  if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    maxPrefix = 32;
  } else if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    maxPrefix = 128;
  } else {
    return false;
  }
  // With no slash suffix the prefix is the full length, 32 or 128.
  address.prefixLength = static_cast<BYTE>(maxPrefix);
  if (slash == std::string::npos) return true;
  std::string prefix = text.substr(slash + 1);
  if (prefix.empty() || prefix.size() > 3 || prefix.find_first_not_of("0123456789") != std::string::npos) return false;
  int value = std::atoi(prefix.c_str());
  if (value > maxPrefix) return false;
  address.prefixLength = static_cast<BYTE>(value);
  return true;
}

}  // namespace

bool ParseAdapterSetting(const std::string& text, std::vector<AdapterFacts>& adapters) {
  adapters.clear();
  if (text.empty()) return true;
  for (const std::string& entry : Split(text, ';')) {
    std::vector<std::string> fields = Split(entry, ',');
    if (fields.size() < 4 || fields[0].empty() || (fields[2] != "up" && fields[2] != "down")) return false;
    AdapterFacts adapter;
    adapter.name = fields[0];
    // Indexes follow entry order starting at 1, and every adapter gets an MTU of 1500.
    adapter.index = static_cast<DWORD>(adapters.size() + 1);
    adapter.up = fields[2] == "up";
    adapter.mtu = 1500;
    // An empty mac field is allowed and gives no hardware address.
    if (!ParseKind(fields[1], adapter.type) || !ParseMac(fields[3], adapter.physicalAddress)) return false;
    for (size_t i = 4; i < fields.size(); ++i) {
      AdapterAddress address;
      if (!ParseAddress(fields[i], address)) return false;
      adapter.addresses.push_back(address);
    }
    adapters.push_back(std::move(adapter));
  }
  return true;
}

std::vector<AdapterFacts> ReadAdapters() {
  const char* setting = std::getenv("DV_WIN32_ADAPTERS");
  // A set but empty variable still replaces the system list and gives no adapters.
  if (!setting) return ReadSystemAdapters();
  std::vector<AdapterFacts> adapters;
  // Entries parsed before a bad one are dropped, so a partial list is never returned.
  if (!ParseAdapterSetting(setting, adapters)) adapters.clear();
  return adapters;
}

}  // namespace win32_impl
