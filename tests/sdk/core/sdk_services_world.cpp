/*
 * Builds the environment the SDK's services run against in tests: a certificate authority file, a
 * local HTTPS service with the given routes, environment variables steering the SDK, the browser
 * program and tracking, and files recording what the browser did and which URLs were opened.
 * InitSdk starts four managers from config(), and the destructor shuts sign-in down only if
 * InitSdk ran.
 */
#include "sdk_services_world.h"

#include <sys/stat.h>
#include <fstream>

#include <nlohmann/json.hpp>

#include "kit/hmac_hex.h"

#include "sdk/core/payment/plsdk_payment_manager.h"
#include "sdk/core/services/plsdk_game_service_manager.h"
#include "sdk/core/services/plsdk_id_service_manager.h"
#include "sdk/core/session/plsdk_session.h"
#include "sdk/core/signin/plsdk_auth_manager.h"

namespace PelmorSDKPC {

SdkServicesWorld::SdkServicesWorld(const std::string& routes) {
  const std::string caFile = world_.WriteFile("ca.pem", authority_.pem());
  world_.SetEnv("PLSDK_SERVICES_CA_FILE", caFile);
  world_.SetEnv("DV_BROWSER_CA_BUNDLE", caFile);
  browserRecord_ = world_.Path("browser.record");
  world_.SetEnv("DV_BROWSER_RECORD", browserRecord_);
  world_.SetEnv("DV_WIN32_URL_HANDLER", DV_WEB_BROWSER_PROGRAM);
  world_.SetEnv("TEST_DEV_KEY", kTestDevKey);
  // The routes array is wrapped as {"routes": ...}; the service has to exist here because url() is
  // read for the tracking variable below.
  services_.emplace(world_.root(), R"({"routes": )" + routes + "}", certificate_);
  // Tracking posts go to the stand-in too (unrouted: 404), never to the real service.
  world_.SetEnv("PLSDK_TRACKING_EVENTS_URL", services_->url());
  world_.SetEnv("PLSDK_TRACKING_CA_FILE", caFile);
}

PLSDKConfig SdkServicesWorld::config() const {
  PLSDKConfig config;
  const std::string url = services_->url();
  config.id_base_url = url;
  config.id_app_key = kTestAppKey;
  // Only the game address carries a trailing "/"; the sign-in and payment pages are paths on the
  // same service.
  config.game_base_url = url + "/";
  config.web_auth_url = url + "/login";
  config.web_payment_url = url + "/pay";
  config.appsflyer_dev_key = kTestDevKey;
  return config;
}

std::vector<std::string> SdkServicesWorld::browserSteps() const {
  std::vector<std::string> steps;
  // A record file not yet written opens as a failed stream and yields no steps.
  std::ifstream in(browserRecord_);
  for (std::string line; std::getline(in, line);) steps.push_back(line);
  return steps;
}

std::string SdkServicesWorld::dataFolder() const { return world_.Path("home/.config/PelmorSDK"); }

void SdkServicesWorld::InitSdk() {
  const PLSDKConfig configuration = config();
  PLSDKGameServiceManager::getInstance().init(configuration);
  PLSDKIdServiceManager::getInstance()->init(configuration);
  PLSDKPaymentManager::getInstance().init(configuration);
  PLSDKAuthManager::getInstance().init(configuration);
  // The session is cleared after the managers start, so each test begins signed out.
  PLSDKSession::getInstance().clear();
  sdkStarted_ = true;
}

SdkServicesWorld::~SdkServicesWorld() {
  if (!sdkStarted_) return;
  PLSDKAuthManager::getInstance().shutdown();
  PLSDKSession::getInstance().clear();
}

// Replaces the browser program set in the constructor with a script that appends each URL and a
// newline, so openedUrls returns one entry per launch, in order; before this call openedUrls_ is
// empty and no URLs are read.
void SdkServicesWorld::RecordOpenedUrls() {
  openedUrls_ = world_.Path("opened.txt");
  const std::string handler =
      world_.WriteFile("tools/open.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + openedUrls_ + "\"\n");
  chmod(handler.c_str(), 0755);
  world_.SetEnv("DV_WIN32_URL_HANDLER", handler);
}

std::vector<std::string> SdkServicesWorld::openedUrls() const {
  std::vector<std::string> urls;
  std::ifstream in(openedUrls_);
  for (std::string line; std::getline(in, line);) urls.push_back(line);
  return urls;
}

std::string signInRoutes() {
  using Json = nlohmann::json;
  // The login page answers 302, redirecting to its query's reditectTo with a generated code
  // appended; a token post passing the code check gets kTestToken, the second token route, without
  // a check, answers 400 invalid_grant, and the rest serve the user record, a game account under
  // the apps prefix, and the payment page.
  const Json routes = Json::array({
      {{"method", "GET"},
       {"path", "/login"},
       {"replies",
        {{{"status", 302},
          {"fromQuery", true},
          {"codeKey", kTestCodeKey},
          {"headers", {{"Location", "{{query.reditectTo}}&code={{code}}"}}}}}}},
      {{"method", "POST"},
       {"path", "/api/oauth2/token"},
       {"codeCheck", {{"key", kTestCodeKey}}},
       {"replies",
        {{{"headers", {{"Content-Type", "application/json"}}}, {"body", Json{{"access_token", kTestToken}}.dump()}}}}},
      {{"method", "POST"},
       {"path", "/api/oauth2/token"},
       {"replies",
        {{{"status", 400}, {"body", Json{{"error", "invalid_grant"}, {"message", kTestWrongNonce}}.dump()}}}}},
      {{"method", "GET"},
       {"path", "/api/oauth2/user-info"},
       {"replies",
        {{{"body", Json{{"user_id", 1001}, {"username", "Ann"}, {"email", "ann@example.com"}, {"vip", "2"}}.dump()}}}}},
      {{"method", "POST"},
       {"prefix", "/api/v1/apps/"},
       {"replies",
        {{{"body", Json{{"data", {{"account", {{"account_id", 77}}}}}, {"access_token", kTestGameToken}}.dump()}}}}},
      {{"method", "GET"}, {"path", "/pay"}, {"replies", {{{"body", "<html>pay</html>"}}}}},
  });
  return routes.dump();
}

// The code the login route would issue for a nonce, made with the same key the token route checks.
std::string signInCodeFor(const std::string& nonce) { return kit::SignInCodeFor(kTestCodeKey, nonce); }

}  // namespace PelmorSDKPC
