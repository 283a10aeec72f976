/*
 * Finds an IPv4 address text for this machine to put in records. Two sources are queried: the
 * addresses the host name resolves to, and the addresses of interfaces that are up. ChooseLocalIp
 * prefers the first non-loopback address from the host name list, then one from the interface
 * list, then any host name address, and otherwise kLocalIpUnknown.
 */
#include "report/events/local_ip_text.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "support/kept.h"

namespace GAMELAUNCHER {
namespace {

// Only 127.x.x.x counts as loopback; rfind at position 0 tests the prefix.
bool IsLoopback(const std::string& address) { return address.rfind("127.", 0) == 0; }

std::string DottedText(const sockaddr* address) {
  char text[INET_ADDRSTRLEN] = {};
  const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address);
  // Returns an empty text on a failed conversion, and both callers skip empty texts.
  if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof(text)) == nullptr) return {};
  return text;
}

std::vector<std::string> HostNameAddresses() {
  char name[256] = {};
  // One byte is held back so the name stays terminated even if gethostname fills the buffer
  // without a terminator.
  if (gethostname(name, sizeof(name) - 1) != 0 || name[0] == '\0') return {};
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0) return {};
  // The list is freed on every return path.
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(found, freeaddrinfo);
  std::vector<std::string> addresses;
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET || entry->ai_addr == nullptr) continue;
    std::string text = DottedText(entry->ai_addr);
    if (!text.empty()) addresses.push_back(std::move(text));
  }
  return addresses;
}

std::vector<std::string> UpInterfaceAddresses() {
  ifaddrs* found = nullptr;
  if (getifaddrs(&found) != 0) return {};
  const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(found, freeifaddrs);
  std::vector<std::string> addresses;
  for (const ifaddrs* entry = found; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    // An interface that is down is skipped even if it holds an address.
    if ((entry->ifa_flags & IFF_UP) == 0) continue;
    std::string text = DottedText(entry->ifa_addr);
    if (!text.empty()) addresses.push_back(std::move(text));
  }
  return addresses;
}

}  // namespace

std::string ChooseLocalIp(const std::vector<std::string>& hostNameAddresses,
                          const std::vector<std::string>& upInterfaceAddresses) {
  for (const auto& address : hostNameAddresses) {
    if (!IsLoopback(address)) return address;
  }
  for (const auto& address : upInterfaceAddresses) {
    if (!IsLoopback(address)) return address;
  }
  if (!hostNameAddresses.empty()) return hostNameAddresses.front();
  return kLocalIpUnknown;
}

std::string GetLocalIpText() {
  // Resolving once: the resolver is slow, and records are built on every reporting thread.
  static Kept<std::string> kept;
  return kept.Get([] { return ChooseLocalIp(HostNameAddresses(), UpInterfaceAddresses()); });
}

}  // namespace GAMELAUNCHER
