/*
 * Checks GetAdaptersAddresses and GetAdaptersInfo against a machine described in DV_WIN32_ADAPTERS
 * and, with that variable unset, against the host's own interfaces. QueryAddresses makes the
 * two-call sizing round, Walk follows the returned Next chains into plain SeenAdapter records, and
 * AddressText prints each socket address. The setting lists adapters separated by ';', each as
 * name, type, status, MAC and any number of address/prefix fields. A malformed or empty setting
 * must give ERROR_NO_DATA from both functions instead of the host's interfaces.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <string>
#include <vector>

#include "kit/temp_world.h"
#include "windows.h"

namespace {

// The sizing call, then the real one into a zeroed buffer of that size, as the callers do.
std::vector<unsigned char> QueryAddresses(ULONG family, ULONG flags, ULONG* result = nullptr) {
  ULONG size = 0;
  // A sizing call that does not report ERROR_BUFFER_OVERFLOW, such as ERROR_NO_DATA for an empty
  // machine, ends here with an empty buffer, which Walk turns into no adapters.
  ULONG first = GetAdaptersAddresses(family, flags, nullptr, nullptr, &size);
  if (first != ERROR_BUFFER_OVERFLOW) {
    if (result) *result = first;
    return {};
  }
  EXPECT_GT(size, 0u);
  std::vector<unsigned char> buffer(size);
  ULONG second =
      GetAdaptersAddresses(family, flags, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()), &size);
  if (result) *result = second;
  EXPECT_EQ(second, ERROR_SUCCESS);
  return buffer;
}

std::string AddressText(const SOCKET_ADDRESS& address) {
  char text[INET6_ADDRSTRLEN] = {};
  const sockaddr* raw = address.lpSockaddr;
  // Any family other than AF_INET is read as IPv6, and the text is "?" if inet_ntop fails.
  const void* bytes = raw->sa_family == AF_INET
                          ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(raw)->sin_addr)
                          : static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(raw)->sin6_addr);
  return inet_ntop(raw->sa_family, bytes, text, sizeof text) ? text : "?";
}

struct SeenAdapter {
  std::string name;
  ULONG type;
  IF_OPER_STATUS status;
  std::string mac;
  std::vector<std::string> addresses;
};

std::vector<SeenAdapter> Walk(const std::vector<unsigned char>& buffer) {
  std::vector<SeenAdapter> seen;
  if (buffer.empty()) return seen;
  for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter; adapter = adapter->Next) {
    SeenAdapter entry{adapter->AdapterName, adapter->IfType, adapter->OperStatus, "", {}};
    for (ULONG i = 0; i < adapter->PhysicalAddressLength; ++i) {
      char pair[4];
      // Each byte becomes two uppercase hex digits, with a colon before every byte but the first,
      // so six bytes give "02:00:00:00:00:0A". pair holds three characters and the terminator.
      std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : ":%02X", adapter->PhysicalAddress[i]);
      entry.mac += pair;
    }
    for (auto* unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next) {
      // Each unicast address is recorded as its text, a "/" and its on-link prefix length.
      entry.addresses.push_back(AddressText(unicast->Address) + "/" + std::to_string(unicast->OnLinkPrefixLength));
    }
    // The adapter's wide Description is expected to equal its AdapterName.
    EXPECT_STREQ(adapter->Description, std::wstring(entry.name.begin(), entry.name.end()).c_str());
    seen.push_back(entry);
  }
  return seen;
}

// The MAC may be empty, as for lo and tun0, and its hex digits may be in either case. An address
// written without a prefix, like tun0's, is reported as /32 below.
constexpr const char* kMachine =
    "lo,loopback,up,,127.0.0.1/8,::1;"
    "eth0,ethernet,down,02:00:00:00:00:0a,10.0.0.5/24;"
    "wlan0,wifi,up,02:00:00:00:00:0B,192.168.1.20/24,169.254.3.4/16,fe80::1/64;"
    "tun0,tunnel,up,,10.8.0.2;"
    "wwan0,cellular,up,,100.64.0.9/10";

TEST(NetworkAdapters, AddressesOfTheSetMachine) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_ADAPTERS", kMachine);
  std::vector<SeenAdapter> all = Walk(QueryAddresses(AF_UNSPEC, GAA_FLAG_INCLUDE_PREFIX));
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0].name, "lo");
  EXPECT_EQ(all[0].type, IF_TYPE_SOFTWARE_LOOPBACK);
  // ::1 is written without a prefix and comes back as /128.
  EXPECT_EQ(all[0].addresses, (std::vector<std::string>{"127.0.0.1/8", "::1/128"}));
  EXPECT_EQ(all[1].type, IF_TYPE_ETHERNET_CSMACD);
  EXPECT_EQ(all[1].status, IfOperStatusDown);
  EXPECT_EQ(all[1].mac, "02:00:00:00:00:0A");
  EXPECT_EQ(all[2].type, IF_TYPE_IEEE80211);
  EXPECT_EQ(all[2].status, IfOperStatusUp);
  EXPECT_EQ(all[2].addresses.size(), 3u);
  EXPECT_EQ(all[3].type, IF_TYPE_TUNNEL);
  EXPECT_EQ(all[3].mac, "");
  EXPECT_EQ(all[3].addresses, (std::vector<std::string>{"10.8.0.2/32"}));
  EXPECT_EQ(all[4].type, IF_TYPE_WWANPP);

  // Filtering by AF_INET keeps all five adapters but drops their IPv6 addresses: wlan0 loses
  // fe80::1 and lo loses ::1.
  std::vector<SeenAdapter> v4 =
      Walk(QueryAddresses(AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER));
  ASSERT_EQ(v4.size(), 5u);
  EXPECT_EQ(v4[2].addresses, (std::vector<std::string>{"192.168.1.20/24", "169.254.3.4/16"}));
  EXPECT_EQ(v4[0].addresses, (std::vector<std::string>{"127.0.0.1/8"}));
  std::vector<SeenAdapter> v6 = Walk(QueryAddresses(AF_INET6, 0));
  EXPECT_EQ(v6[2].addresses, (std::vector<std::string>{"fe80::1/64"}));
  // Skipping unicast still lists every adapter, just without unicast addresses.
  EXPECT_TRUE(Walk(QueryAddresses(AF_UNSPEC, GAA_FLAG_SKIP_UNICAST))[2].addresses.empty());
}

TEST(NetworkAdapters, SizingAndFailures) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_ADAPTERS", kMachine);
  ULONG size = 0;
  ASSERT_EQ(GetAdaptersAddresses(AF_INET, 0, nullptr, nullptr, &size), ERROR_BUFFER_OVERFLOW);
  // A buffer one byte short of the reported size still overflows, and the size is rewritten to the
  // full amount needed.
  std::vector<unsigned char> small(size - 1);
  ULONG smaller = size - 1;
  EXPECT_EQ(GetAdaptersAddresses(AF_INET, 0, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(small.data()), &smaller),
            ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(smaller, size);
  EXPECT_EQ(GetAdaptersAddresses(AF_INET, 0, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
  // 12345 is not an address family, so the call is rejected in the same way as a null size
  // pointer.
  EXPECT_EQ(GetAdaptersAddresses(12345, 0, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);

  // In order, the settings are empty, have an unknown status, a MAC of two bytes, an octet above
  // 255, an IPv4 prefix above 32 and an unknown type. Each must give no adapters from either
  // function.
  for (const char* setting : {"", "eth0,ethernet,sideways,", "eth0,ethernet,up,02:00", "eth0,ethernet,up,,300.1.1.1",
                              "eth0,ethernet,up,,10.0.0.1/33", "eth0,warp,up,"}) {
    world.SetEnv("DV_WIN32_ADAPTERS", setting);
    ULONG result = 0;
    EXPECT_TRUE(QueryAddresses(AF_UNSPEC, 0, &result).empty()) << setting;
    EXPECT_EQ(result, ERROR_NO_DATA) << setting;
    size = 0;
    EXPECT_EQ(GetAdaptersInfo(nullptr, &size), ERROR_NO_DATA) << setting;
  }
}

TEST(NetworkAdapters, AdapterInfoListsIpv4AdaptersWithoutLoopback) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_ADAPTERS", kMachine);
  // 648 bytes are not enough for the four entries, so the first call reports the size needed. The
  // buffer is then resized to that size and zeroed.
  std::vector<unsigned char> buffer(648);
  ULONG size = static_cast<ULONG>(buffer.size());
  ASSERT_EQ(GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()), &size), ERROR_BUFFER_OVERFLOW);
  buffer.assign(size, 0);
  ASSERT_EQ(GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data()), &size), ERROR_SUCCESS);
  std::vector<std::string> names;
  for (auto* adapter = reinterpret_cast<const IP_ADAPTER_INFO*>(buffer.data()); adapter; adapter = adapter->Next) {
    names.push_back(adapter->AdapterName);
    if (names.back() == "eth0") {
      EXPECT_EQ(adapter->Type, MIB_IF_TYPE_ETHERNET);
      ASSERT_EQ(adapter->AddressLength, 6u);
      EXPECT_EQ(adapter->Address[5], 0x0A);
      EXPECT_STREQ(adapter->IpAddressList.IpAddress.String, "10.0.0.5");
      EXPECT_STREQ(adapter->IpAddressList.IpMask.String, "255.255.255.0");
      EXPECT_EQ(adapter->IpAddressList.Next, nullptr);
    }
    if (names.back() == "wlan0") {
      EXPECT_EQ(adapter->Type, static_cast<UINT>(IF_TYPE_IEEE80211));
      // wlan0's second IPv4 address follows in the Next list, with /16 shown as 255.255.0.0. No
      // gateway is set, so the gateway reads 0.0.0.0.
      ASSERT_NE(adapter->IpAddressList.Next, nullptr);
      EXPECT_STREQ(adapter->IpAddressList.Next->IpAddress.String, "169.254.3.4");
      EXPECT_STREQ(adapter->IpAddressList.Next->IpMask.String, "255.255.0.0");
      EXPECT_STREQ(adapter->GatewayList.IpAddress.String, "0.0.0.0");
    }
  }
  // lo is left out, and the other adapters keep the order of the setting.
  EXPECT_EQ(names, (std::vector<std::string>{"eth0", "wlan0", "tun0", "wwan0"}));
}

TEST(NetworkAdapters, TheMachinesOwnInterfaces) {
  kit::TempWorld world;
  // With the variable unset, the host's interfaces are read, so this expects the host to have an
  // interface named lo.
  unsetenv("DV_WIN32_ADAPTERS");
  std::vector<SeenAdapter> all = Walk(QueryAddresses(AF_INET, 0));
  ASSERT_FALSE(all.empty());
  bool loopbackSeen = false;
  for (const SeenAdapter& adapter : all) {
    if (adapter.name != "lo") continue;
    loopbackSeen = true;
    EXPECT_EQ(adapter.type, IF_TYPE_SOFTWARE_LOOPBACK);
    EXPECT_EQ(adapter.status, IfOperStatusUp);
    EXPECT_EQ(adapter.mac, "");
    EXPECT_EQ(adapter.addresses, (std::vector<std::string>{"127.0.0.1/8"}));
  }
  EXPECT_TRUE(loopbackSeen);
}

}  // namespace
