// The payment page's address: https only (http only to a loopback host), the player's token and
// the request's values percent-encoded after the configured address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../base/log_capture.h"
#include "kit/wait.h"
#include "sdk/core/payment/plsdk_payment_manager.h"
#include "sdk/core/session/plsdk_session.h"
#include "sdk_services_world.h"

namespace PelmorSDKPC {
namespace {

TEST(PaymentPage, OnlyHttpsOrLoopbackHttpAddressesAreOpened) {
  struct Case {
    const char* name;
    std::string address;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"https", "https://pay.example.com/verify", true},
      {"https to loopback", "https://127.0.0.1:4431/pay", true},
      {"http to 127.0.0.1", "http://127.0.0.1:8080/pay", true},
      {"http to localhost", "http://localhost/pay", true},
      {"http to ::1", "http://[::1]:80/pay", true},
      {"http elsewhere", "http://pay.example.com/verify", false},
      {"http to a host named like loopback", "http://127.0.0.1.example.com/pay", false},
      {"http to localhost with a user part", "http://localhost@evil.example/pay", false},
      {"HTTPS in capitals", "HTTPS://pay.example.com/verify", false},
      {"another scheme", "file:///etc/passwd", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PLSDKPaymentManager::isAllowedPaymentUrl(c.address), c.allowed) << c.name;
  }
}

class PaymentPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.RecordOpenedUrls();
    world_.InitSdk();
  }
  // Opens the page with this configured address; the URL the browser got, or empty.
  std::string Open(const std::string& address, const std::string& server, const std::string& character) {
    PLSDKConfig config = world_.config();
    config.web_payment_url = address;
    PLSDKPaymentManager::getInstance().init(config);
    // Counting first lets the wait accept only a URL opened by this payment, not one left by an
    // earlier case.
    const size_t before = world_.openedUrls().size();
    PLSDKPaymentManager::getInstance().initiatePayment(server, character);
    if (!kit::WaitUntil([&] { return world_.openedUrls().size() > before; })) return "";
    return world_.openedUrls().back();
  }
  // Asks for the page with this configured address; whether the request was refused (the
  // browser is started on this thread, so a refusal shows at once).
  bool Refused(const std::string& address, LogCapture& log) {
    PLSDKConfig config = world_.config();
    config.web_payment_url = address;
    PLSDKPaymentManager::getInstance().init(config);
    PLSDKPaymentManager::getInstance().initiatePayment("s1", "c1");
    return !log.contains("Launching browser for payment flow");
  }
  SdkServicesWorld world_{"[]"};
};

TEST_F(PaymentPageTest, AddressCarriesThePlayerAndTheRequestEncoded) {
  PLSDKSession::getInstance().setAccessToken("session-token");
  // The access_token in the page address is this user record's sixth field, not the session token
  // set above, and its first field supplies user_id.
  PLSDKSession::getInstance().setUserInfo({"u 1", "", "", "", "", "record/token"});
  struct Case {
    const char* name;
    std::string address;
    std::string server;
    std::string character;
    std::string expected;
  };
  const std::string tail = "&user_id=u%201&server_id=";
  // The query opens with "?" when the address has none and continues with "&" after an existing
  // one; app_key, access_token, user_id, server_id, character_id, app_version and os follow in
  // that order, each value percent-encoded, so "s 1&x=y" becomes "s%201%26x%3Dy".
  const std::vector<Case> cases = {
      {"no query yet", "https://127.0.0.1/pay", "s1", "c1",
       std::string("https://127.0.0.1/pay?app_key=") + kTestAppKey + "&access_token=record%2Ftoken" + tail +
           "s1&character_id=c1&app_version=1.0.0&os=Windows"},
      {"a query already", "https://127.0.0.1/pay?lang=en", "s 1&x=y", "é",
       std::string("https://127.0.0.1/pay?lang=en&app_key=") + kTestAppKey + "&access_token=record%2Ftoken" + tail +
           "s%201%26x%3Dy&character_id=%C3%A9&app_version=1.0.0&os=Windows"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Open(c.address, c.server, c.character), c.expected) << c.name;
  }
}

TEST_F(PaymentPageTest, RefusedAddressesOpenNothing) {
  PLSDKSession::getInstance().setAccessToken("session-token");
  // One capture spans both calls, so each message check shows only that the message appeared at
  // some point.
  LogCapture log;
  EXPECT_TRUE(Refused("http://pay.example.com/verify", log));
  EXPECT_TRUE(log.contains("webPaymentUrl_ must start with 'https://'"));
  // An empty address is refused with its own message, not the https one.
  EXPECT_TRUE(Refused("", log));
  EXPECT_TRUE(log.contains("webPaymentUrl_ is empty."));
}

TEST_F(PaymentPageTest, SignedOutOpensNothing) {
  LogCapture log;
  // The address is allowed, so the refusal comes from sign-in alone: the fixture's InitSdk cleared
  // the session and no token is set.
  EXPECT_TRUE(Refused("https://127.0.0.1/pay", log));
  EXPECT_TRUE(log.contains("User is not logged in. Payment feature is disabled."));
}

}  // namespace
}  // namespace PelmorSDKPC
