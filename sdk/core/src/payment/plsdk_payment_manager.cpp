/*
 * Opens the web payment page in the browser for a logged-in player. init stores the page URL, app
 * key and app version under mutex_. initiatePayment checks init and login while holding that lock,
 * has buildPaymentUrl add the query parameters, then launches the browser after the lock is
 * released. isAllowedPaymentUrl accepts https, and plain http only to a loopback host. Callbacks
 * from the page just log what they carry, with secret members masked.
 */
#include "sdk/core/payment/plsdk_payment_manager.h"

#include "masking/log_masking.h"
#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/log/plsdk_secret_mask.h"
#include "sdk/base/utils/plsdk_utils.h"
#include "sdk/core/session/plsdk_session.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kPaymentManagerTag = "PLSDKPaymentManager";

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

PLSDKPaymentManager& PLSDKPaymentManager::getInstance() {
  // The instance is allocated once and never deleted, so the destructor is not run through this
  // accessor.
  static PLSDKPaymentManager* instance = new PLSDKPaymentManager();
  return *instance;
}

PLSDKPaymentManager::PLSDKPaymentManager() {
  logger().logf(PLSDKLogLevel::INFO, kPaymentManagerTag, "PLSDKPaymentManager instance created.");
}

PLSDKPaymentManager::~PLSDKPaymentManager() {
  logger().logf(PLSDKLogLevel::INFO, kPaymentManagerTag, "PLSDKPaymentManager instance destroyed.");
}

void PLSDKPaymentManager::init(const PLSDKConfig& config) {
  // The version is read before locking, so the PLSDKUtils call does not run while mutex_ is held.
  const std::string version = PLSDKUtils::getAppVersion();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    webPaymentUrl_ = config.web_payment_url;
    appKey_ = config.id_app_key;
    appVersion_ = version;
    initialized_ = true;
  }
  logger().logf(PLSDKLogLevel::INFO, kPaymentManagerTag, "Payment Manager initialized with webPaymentUrl: {}",
                config.web_payment_url);
}

bool PLSDKPaymentManager::isAllowedPaymentUrl(const std::string& url) {
  if (startsWith(url, "https://")) return true;
  for (const char* loopback : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
    if (!startsWith(url, loopback)) continue;
    const size_t end = std::string(loopback).size();
    if (end == url.size() || url[end] == ':' || url[end] == '/' || url[end] == '?' || url[end] == '#') return true;
  }
  return false;
}

// Reads webPaymentUrl_, appKey_ and appVersion_ without locking; initiatePayment calls it with
// mutex_ held.
std::string PLSDKPaymentManager::buildPaymentUrl(const std::string& serverId, const std::string& characterId) {
  if (webPaymentUrl_.empty()) {
    logger().logf(PLSDKLogLevel::ERROR, kPaymentManagerTag,
                  "webPaymentUrl_ is empty. Please configure 'web_payment_url' before initiating payment.");
    return "";
  }
  if (!isAllowedPaymentUrl(webPaymentUrl_)) {
    logger().logf(PLSDKLogLevel::ERROR, kPaymentManagerTag,
                  "webPaymentUrl_ must start with 'https://'. Current value: {}", maskUrlSecrets(webPaymentUrl_));
    return "";
  }
  PLSDKSession& session = PLSDKSession::getInstance();
  const PLSDKUserInfo user = session.getUserInfo();
  // A sign-in whose user-info request failed leaves the record without a token; the session's own
  // token is the player's all the same.
  const std::string token = user.accessToken.empty() ? session.getAccessToken() : user.accessToken;
  // The separator follows the configured URL: a page URL that already holds "?a=1" gets
  // "&app_key=...", and a bare one gets "?app_key=...". Every value is URL-encoded.
  const std::string url =
      webPaymentUrl_ + (webPaymentUrl_.find('?') == std::string::npos ? "?" : "&") +
      "app_key=" + PLSDKUtils::urlEncode(appKey_) + "&access_token=" + PLSDKUtils::urlEncode(token) +
      "&user_id=" + PLSDKUtils::urlEncode(user.userID) + "&server_id=" + PLSDKUtils::urlEncode(serverId) +
      "&character_id=" + PLSDKUtils::urlEncode(characterId) + "&app_version=" + PLSDKUtils::urlEncode(appVersion_) +
      "&os=" + PLSDKUtils::urlEncode(PLSDKUtils::getDeviceOS());
  // The URL carries the access token and app key, so it is logged only through maskUrlSecrets.
  logger().logf(PLSDKLogLevel::INFO, kPaymentManagerTag, "Built payment URL: {}", maskUrlSecrets(url));
  return url;
}

void PLSDKPaymentManager::initiatePayment(const std::string& serverId, const std::string& characterId) {
  std::string url;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!initialized_) {
      logger().logf(PLSDKLogLevel::ERROR, kPaymentManagerTag, "PaymentManager not initialized!");
      return;
    }
    // Both checks return before any URL is built, so no browser opens without init and a logged-in
    // session.
    if (!PLSDKSession::getInstance().isLoggedIn()) {
      logger().logf(PLSDKLogLevel::ERROR, kPaymentManagerTag, "User is not logged in. Payment feature is disabled.");
      return;
    }
    url = buildPaymentUrl(serverId, characterId);
  }
  if (url.empty()) {
    logger().logf(PLSDKLogLevel::ERROR, kPaymentManagerTag, "Payment URL is empty, cannot launch browser.");
    return;
  }
  logger().logf(PLSDKLogLevel::INFO, kPaymentManagerTag, "Launching browser for payment flow: {}", maskUrlSecrets(url));
  PLSDKUtils::launchBrowser(url);
}

void PLSDKPaymentManager::onUrlSchemaCallback(const std::string& type, const nlohmann::json& data,
                                              const std::string& error) {
  logger().logf(PLSDKLogLevel::INFO, kPaymentManagerTag, "Received URL schema callback for type '{}'", type);
  // Data wins over error: when non-empty data arrives, any error text passed with it is not
  // logged.
  if (!data.is_null() && !data.empty()) {
    logger().logf(PLSDKLogLevel::INFO, kPaymentManagerTag, "Payment callback data: {}",
                  bodyForLog(data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    return;
  }
  if (!error.empty()) {
    logger().logf(PLSDKLogLevel::ERROR, kPaymentManagerTag, "Payment callback error: {}", error);
  } else {
    logger().logf(PLSDKLogLevel::WARN, kPaymentManagerTag, "Payment callback received with no data or error.");
  }
}

}  // namespace PelmorSDKPC
