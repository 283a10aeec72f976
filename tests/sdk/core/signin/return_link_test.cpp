// What the sign-in does with a return link: it looks only at the link's type and the session; a
// code goes to the identity service with the nonce of the latest start, and the service (the
// stand-in binds each code to the nonce its page was given) takes it only with that nonce. A link
// that carries an error, or neither code nor error, reaches the login callback at once.
#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "awaited.h"
#include "kit/wait.h"
#include "sdk/core/session/plsdk_session.h"
#include "sdk/core/signin/plsdk_auth_manager.h"
#include "sdk/core/url_scheme/plsdk_url_schema.h"
#include "sdk_services_world.h"

namespace PelmorSDKPC {
namespace {

using LoginResult = PLSDKResult<PLSDKUserInfo>;

// Every result the login callback got, with the thread it ran on.
class LoginResults {
 public:
  PLSDKLoginCallback callback() {
    return [this](const LoginResult& result) {
      std::lock_guard<std::mutex> lock(mutex_);
      results_.push_back({result, std::this_thread::get_id()});
    };
  }
  size_t count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_.size();
  }
  std::pair<LoginResult, std::thread::id> at(size_t index) {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_.at(index);
  }
  // The next result after the first `seen`, once it has come.
  std::optional<LoginResult> waitFor(size_t seen) {
    if (!kit::WaitUntil([&] { return count() > seen; }, std::chrono::seconds(20))) return std::nullopt;
    return at(seen).first;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<LoginResult, std::thread::id>> results_;
};

std::string ReturnLink(const std::string& query) { return "com.pelmor.launcher://login?" + query; }

class ReturnLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.RecordOpenedUrls();
    world_.InitSdk();
  }

  // Starts a sign-in and returns the nonce of the page it opened.
  std::string StartSignIn(const PLSDKLoginCallback& callback) {
    const size_t before = world_.openedUrls().size();
    PLSDKAuthManager::getInstance().startWebAuthFlow(callback);
    EXPECT_TRUE(kit::WaitUntil([&] { return world_.openedUrls().size() > before; }));
    std::smatch nonce;
    const std::string url = world_.openedUrls().back();
    EXPECT_TRUE(std::regex_search(url, nonce, std::regex("&nonce=([0-9a-f]{32})$"))) << url;
    return nonce[1].str();
  }

  // The nonces the code exchanges sent, in order.
  std::vector<std::string> ExchangedNonces() {
    std::vector<std::string> nonces;
    for (const auto& request : world_.services().requests()) {
      if (request.path == "/api/oauth2/token") nonces.push_back(nlohmann::json::parse(request.body).value("nonce", ""));
    }
    return nonces;
  }

  SdkServicesWorld world_{signInRoutes()};
};

TEST_F(ReturnLinkTest, ACodeSignsInWithTheNonceOfTheStart) {
  struct Case {
    const char* name;
    std::string query;  // CODE: the code the page issued for this start's nonce
  };
  const std::vector<Case> cases = {
      {"the code alone, as the page returns it", "type=login&code=CODE"},
      {"a register link", "type=register&code=CODE"},
      {"a code beside an error", "type=login&code=CODE&error=access_denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PLSDKSession::getInstance().clear();
    LoginResults login;
    const std::string nonce = StartSignIn(login.callback());
    const std::string query = std::regex_replace(c.query, std::regex("CODE"), signInCodeFor(nonce));
    PLSDKUrlSchema::getInstance().handleCallback(ReturnLink(query));
    const auto result = login.waitFor(0);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success) << result->error;
    EXPECT_EQ(result->data.userID, "1001");
    EXPECT_EQ(ExchangedNonces().back(), nonce);
    EXPECT_TRUE(PLSDKSession::getInstance().isLoggedIn());
  }
}

TEST_F(ReturnLinkTest, LinksWithoutACodeReachTheLoginCallbackOnTheCallingThread) {
  struct Case {
    const char* name;
    std::string query;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"the player cancelled", "type=login&error=access_denied", "access_denied"},
      {"a refused registration", "type=register&error=Email%20taken", "Email taken"},
      {"an empty code counts as none", "type=login&code=&error=denied", "denied"},
      {"neither code nor error", "type=login", "No auth code or error in login/register callback"},
  };
  LoginResults login;
  StartSignIn(login.callback());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t seen = login.count();
    PLSDKUrlSchema::getInstance().handleCallback(ReturnLink(c.query));
    ASSERT_EQ(login.count(), seen + 1);
    EXPECT_FALSE(login.at(seen).first.success);
    EXPECT_EQ(login.at(seen).first.error, c.error);
    EXPECT_EQ(login.at(seen).second, std::this_thread::get_id());
  }
  EXPECT_TRUE(ExchangedNonces().empty());
}

// The service, not the link, decides: a code of an earlier attempt is sent with the latest nonce,
// which it was not issued for.
TEST_F(ReturnLinkTest, TheServiceRefusesACodeOfAnEarlierStart) {
  LoginResults login;
  const std::string first = StartSignIn(login.callback());
  const std::string second = StartSignIn(login.callback());
  EXPECT_NE(first, second);

  PLSDKUrlSchema::getInstance().handleCallback(ReturnLink("type=login&code=" + signInCodeFor(first)));
  const auto refused = login.waitFor(0);
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->success);
  EXPECT_EQ(refused->error, kTestWrongNonce);
  EXPECT_FALSE(PLSDKSession::getInstance().isLoggedIn());

  PLSDKUrlSchema::getInstance().handleCallback(ReturnLink("type=login&code=" + signInCodeFor(second)));
  const auto taken = login.waitFor(1);
  ASSERT_TRUE(taken);
  EXPECT_TRUE(taken->success) << taken->error;
  EXPECT_EQ(ExchangedNonces(), (std::vector<std::string>{second, second}));
}

TEST_F(ReturnLinkTest, WhileSignedInEveryLinkIsIgnored) {
  LoginResults login;
  const std::string nonce = StartSignIn(login.callback());
  PLSDKSession::getInstance().setAccessToken(kTestToken);
  for (const std::string& query :
       {std::string("type=login&error=access_denied"), "type=login&code=" + signInCodeFor(nonce)}) {
    PLSDKUrlSchema::getInstance().handleCallback(ReturnLink(query));
  }
  EXPECT_EQ(login.count(), 0u);
  EXPECT_TRUE(ExchangedNonces().empty());
}

// The callback runs outside the sign-in's lock: one that starts the sign-in again does not block.
TEST_F(ReturnLinkTest, ACallbackMayStartTheSignInAgain) {
  Awaited<bool> restarted;
  StartSignIn([&](const LoginResult&) {
    PLSDKAuthManager::getInstance().startWebAuthFlow(nullptr);
    restarted.set(true);
  });
  PLSDKUrlSchema::getInstance().handleCallback(ReturnLink("type=login&error=access_denied"));
  EXPECT_TRUE(restarted.wait());
}

TEST_F(ReturnLinkTest, AfterShutdownALinkStillSignsInButReportsNothing) {
  LoginResults login;
  const std::string nonce = StartSignIn(login.callback());
  PLSDKAuthManager::getInstance().shutdown();
  PLSDKUrlSchema::getInstance().handleCallback(ReturnLink("type=login&code=" + signInCodeFor(nonce)));
  EXPECT_TRUE(kit::WaitUntil([] { return PLSDKSession::getInstance().getUserInfo().userID == "1001"; },
                             std::chrono::seconds(20)));
  EXPECT_EQ(ExchangedNonces(), std::vector<std::string>{nonce});
  EXPECT_EQ(login.count(), 0u);
}

}  // namespace
}  // namespace PelmorSDKPC
