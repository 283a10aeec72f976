// Which return links the sign-in takes: only one that carries the nonce of the sign-in this
// process has pending, and each nonce once; any web page can fire the scheme, so every other link
// is refused before a code is sent anywhere and reaches no callback.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "../base/log_capture.h"
#include "awaited.h"
#include "kit/wait.h"
#include "sdk/base/log/plsdk_logger.h"
#include "sdk/core/session/plsdk_session.h"
#include "sdk/core/signin/plsdk_auth_manager.h"
#include "sdk/core/url_scheme/plsdk_url_schema.h"
#include "sdk_services_world.h"

namespace PelmorSDKPC {
namespace {

using LoginResult = PLSDKResult<PLSDKUserInfo>;

// Starts a sign-in and returns the nonce of the page it opened.
std::string StartSignIn(SdkServicesWorld& world, Awaited<LoginResult>& login) {
  const size_t before = world.openedUrls().size();
  PLSDKAuthManager::getInstance().startWebAuthFlow([&](const LoginResult& result) { login.set(result); });
  EXPECT_TRUE(kit::WaitUntil([&] { return world.openedUrls().size() > before; }));
  std::smatch nonce;
  const std::string url = world.openedUrls().back();
  EXPECT_TRUE(std::regex_search(url, nonce, std::regex("&nonce=([0-9a-f]{32})$"))) << url;
  return nonce[1].str();
}

std::string LinkWith(const std::string& nonce) {
  return std::string("com.pelmor.launcher://login?type=login&code=") + kTestCode +
         (nonce.empty() ? "" : "&nonce=" + nonce);
}

// Whether the link was refused at once, on this thread, before any exchange started.
void ExpectRefused(const std::string& link) {
  LogCapture log;
  PLSDKUrlSchema::getInstance().handleCallback(link);
  EXPECT_TRUE(log.contains("Return link refused")) << link;
  EXPECT_FALSE(log.contains("Exchanging auth code")) << link;
}

size_t Exchanges(SdkServicesWorld& world) {
  size_t count = 0;
  for (const auto& request : world.services().requests()) count += request.path == "/api/oauth2/token";
  return count;
}

class ReturnLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.RecordOpenedUrls();
    world_.InitSdk();
  }
  SdkServicesWorld world_{signInRoutes()};
};

TEST_F(ReturnLinkTest, NoSignInPendingRefusesTheLinkBeforeAnyExchange) {
  ExpectRefused(LinkWith("0123456789abcdef0123456789abcdef"));
  ExpectRefused(LinkWith(""));
  EXPECT_EQ(Exchanges(world_), 0u);
  EXPECT_FALSE(PLSDKSession::getInstance().isLoggedIn());
}

TEST_F(ReturnLinkTest, OnlyThePendingSignInsNonceIsTaken) {
  struct Case {
    const char* name;
    std::string nonce;  // "pending": the one of the page opened
  };
  Awaited<LoginResult> login;
  const std::string pending = StartSignIn(world_, login);
  const std::vector<Case> refused = {
      {"no nonce", ""},
      {"another nonce", "0123456789abcdef0123456789abcdef"},
      {"the nonce cut short", pending.substr(0, 31)},
      {"the nonce in capitals", std::regex_replace(pending, std::regex("[a-f]"), "A")},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    ExpectRefused(LinkWith(c.nonce));
    EXPECT_TRUE(PLSDKAuthManager::getInstance().isSignInPending());
  }
  EXPECT_EQ(login.calls(), 0);

  PLSDKUrlSchema::getInstance().handleCallback(LinkWith(pending));
  const auto result = login.wait();
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->success) << result->error;
  EXPECT_EQ(Exchanges(world_), 1u);
}

TEST_F(ReturnLinkTest, ANonceIsExchangedOnce) {
  Awaited<LoginResult> login;
  const std::string nonce = StartSignIn(world_, login);
  PLSDKUrlSchema::getInstance().handleCallback(LinkWith(nonce));
  ASSERT_TRUE(login.wait());
  // Signed out again, the same link (replayed by a page) must not sign in a second time.
  PLSDKSession::getInstance().clear();
  ExpectRefused(LinkWith(nonce));
  EXPECT_EQ(Exchanges(world_), 1u);
  EXPECT_FALSE(PLSDKSession::getInstance().isLoggedIn());
  EXPECT_EQ(login.calls(), 1);
}

TEST_F(ReturnLinkTest, ANewStartRetiresTheEarlierNonce) {
  Awaited<LoginResult> login;
  const std::string first = StartSignIn(world_, login);
  const std::string second = StartSignIn(world_, login);
  EXPECT_NE(first, second);
  ExpectRefused(LinkWith(first));
  PLSDKUrlSchema::getInstance().handleCallback(LinkWith(second));
  ASSERT_TRUE(login.wait());
  EXPECT_EQ(Exchanges(world_), 1u);
}

// The callback runs outside the sign-in's lock: one that asks the sign-in again does not block.
TEST_F(ReturnLinkTest, ACallbackMayCallTheSignInAgain) {
  Awaited<bool> pendingSeen;
  PLSDKAuthManager::getInstance().startWebAuthFlow(
      [&](const LoginResult&) { pendingSeen.set(PLSDKAuthManager::getInstance().isSignInPending()); });
  ASSERT_TRUE(kit::WaitUntil([&] { return !world_.openedUrls().empty(); }));
  std::smatch nonce;
  const std::string url = world_.openedUrls().back();
  ASSERT_TRUE(std::regex_search(url, nonce, std::regex("&nonce=([0-9a-f]{32})$")));
  PLSDKUrlSchema::getInstance().handleCallback(
      std::string("com.pelmor.launcher://login?type=login&error=denied&nonce=") + nonce[1].str());
  const auto seen = pendingSeen.wait();
  ASSERT_TRUE(seen);
  EXPECT_FALSE(*seen);
}

TEST_F(ReturnLinkTest, AfterShutdownNoLinkIsTakenAndNoCallbackRuns) {
  Awaited<LoginResult> login;
  const std::string nonce = StartSignIn(world_, login);
  PLSDKAuthManager::getInstance().shutdown();
  ExpectRefused(LinkWith(nonce));
  EXPECT_EQ(login.calls(), 0);
}

}  // namespace
}  // namespace PelmorSDKPC
