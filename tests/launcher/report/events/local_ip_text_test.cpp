/*
 * Checks how a local address is chosen for event records. Host-name addresses come first unless
 * they are loopback. Next comes a non-loopback interface, then a loopback host-name address, and
 * otherwise the failure text. It also checks that the live lookup gives the same, well-formed
 * answer twice.
 */
#include "report/events/local_ip_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GAMELAUNCHER {
namespace {

TEST(LocalIpText, PrefersAnAddressOthersCanReach) {
  struct Case {
    const char* name;
    std::vector<std::string> hostName;
    std::vector<std::string> interfaces;
    std::string expected;
  };
  const Case cases[] = {
      {"host name first", {"192.168.1.5", "10.0.0.2"}, {"172.16.0.9"}, "192.168.1.5"},
      // Debian maps the host name to 127.0.1.1: an interface tells more.
      {"loopback host name gives way to an interface", {"127.0.1.1"}, {"127.0.0.1", "10.1.2.3"}, "10.1.2.3"},
      {"loopback host name skipped for its next address", {"127.0.1.1", "192.168.7.7"}, {}, "192.168.7.7"},
      {"only loopback keeps the host name's address", {"127.0.1.1"}, {"127.0.0.1"}, "127.0.1.1"},
      {"unresolved host name uses an interface", {}, {"10.9.8.7"}, "10.9.8.7"},
      {"nothing found", {}, {}, "Get IP failed."},
      {"only a loopback interface", {}, {"127.0.0.1"}, "Get IP failed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseLocalIp(c.hostName, c.interfaces), c.expected);
  }
}

TEST(LocalIpText, IsFoundOnceAndIsDottedDecimalOrTheFailureText) {
  const std::string first = GetLocalIpText();
  EXPECT_EQ(GetLocalIpText(), first);
  // Only the characters are checked, so any run of digits and dots passes, not just four dotted
  // parts.
  EXPECT_TRUE(first == "Get IP failed." || first.find_first_not_of("0123456789.") == std::string::npos) << first;
}

}  // namespace
}  // namespace GAMELAUNCHER
