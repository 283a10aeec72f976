/*
 * Drives browser sign-in. startWebAuthFlow stores the callback and a fresh nonce and opens the web
 * sign-in page. The scheme link that comes back reaches onUrlSchemaCallback, which exchanges the
 * code together with that nonce. onToken stores and saves the token and asks for basic info;
 * onUserInfo stores and saves the info and reports to the callback. The URL, key, nonce and
 * callback sit under mutex_, and callbacks are invoked outside it on copies.
 */
#include "sdk/core/signin/plsdk_auth_manager.h"

#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/log/plsdk_secret_mask.h"
#include "sdk/base/settings/plsdk_settings.h"
#include "sdk/base/utils/plsdk_utils.h"
#include "sdk/core/services/plsdk_id_service_manager.h"
#include "sdk/core/session/plsdk_session.h"
#include "sdk/tracking/manager/plsdk_tracker_manager.h"
#include "services/failed_result.h"
#include "signin/sign_in_nonce.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kAuthManagerTag = "PLSDKAuthManager";

// A missing key and a present but empty value both give "".
std::string valueOf(const std::map<std::string, std::string>& params, const char* name) {
  const auto found = params.find(name);
  return found == params.end() ? std::string() : found->second;
}

}  // namespace

PLSDKAuthManager& PLSDKAuthManager::getInstance() {
  // Never destroyed: request threads that outlive the host's last call still reach it.
  static PLSDKAuthManager* instance = new PLSDKAuthManager();
  return *instance;
}

PLSDKAuthManager::PLSDKAuthManager() {
  logger().logf(PLSDKLogLevel::INFO, kAuthManagerTag, "PLSDKAuthManager instance created.");
}

void PLSDKAuthManager::init(const PLSDKConfig& config) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    webAuthUrl_ = config.web_auth_url;
    appKey_ = config.id_app_key;
  }
  logger().logf(PLSDKLogLevel::INFO, kAuthManagerTag, "Auth Manager initialized with webAuthUrl: {} and appKey: {}",
                config.web_auth_url, maskSecret(config.id_app_key));
}

std::string PLSDKAuthManager::currentNonce() {
  std::lock_guard<std::mutex> lock(mutex_);
  return nonce_;
}

PLSDKLoginCallback PLSDKAuthManager::currentCallback() {
  std::lock_guard<std::mutex> lock(mutex_);
  return loginCallback_;
}

// The callback is copied under the lock and called without it, so it may call back into this
// manager. After shutdown it is null and the report is dropped.
void PLSDKAuthManager::report(const PLSDKResult<PLSDKUserInfo>& result) {
  const PLSDKLoginCallback callback = currentCallback();
  if (callback) callback(result);
}

// Configuration and nonce errors reach the callback before this returns; success arrives later
// through the scheme link.
void PLSDKAuthManager::startWebAuthFlow(const PLSDKLoginCallback& callback) {
  const std::optional<std::string> nonce = makeSignInNonce();
  std::string webAuthUrl, appKey;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    loginCallback_ = callback;
    // Replaced before any check, so even a start that fails retires the earlier attempt's nonce.
    nonce_ = nonce.value_or(std::string());
    webAuthUrl = webAuthUrl_;
    appKey = appKey_;
  }
  std::string error;
  if (!nonce) {
    error = "Failed to generate sign-in nonce.";
  } else if (webAuthUrl.empty()) {
    error = "Web authentication URL is not configured.";
  } else if (appKey.empty()) {
    error = "App key is not configured.";
  }
  if (!error.empty()) {
    logger().logf(PLSDKLogLevel::ERROR, kAuthManagerTag, "{}", error);
    if (callback) callback(failure<PLSDKUserInfo>(error));
    return;
  }
  // The return link carries type=login, which handleCallback reads before it looks at host or
  // path.
  const std::string returnAddress = std::string(Settings::Interface::kUrlScheme) + "://login?type=login";
  const std::string url =
      webAuthUrl + "?response_type=code&platform=pc_launcher&reditectTo=" + PLSDKUtils::urlEncode(returnAddress) +
      "&appkey=" + appKey + "&nonce=" + *nonce;
  logger().logf(PLSDKLogLevel::INFO, kAuthManagerTag, "Opening browser for web authentication flow: {}",
                maskUrlSecrets(url));
  PLSDKUtils::launchBrowser(url);
  PLSDKTrackerManager::getInstance().trackLoginScreenOpened();
}

void PLSDKAuthManager::onUrlSchemaCallback(const std::string& type, const std::map<std::string, std::string>& params,
                                           const std::string& error) {
  logger().logf(PLSDKLogLevel::INFO, kAuthManagerTag, "Received URL schema callback for type '{}'", type);
  if (type != "login" && type != "register") {
    logger().logf(PLSDKLogLevel::WARN, kAuthManagerTag, "Unhandled URL schema type: {}", type);
    report(failure<PLSDKUserInfo>("Unhandled URL schema type: " + type));
    return;
  }
  // Returns without a report, so the stored callback gets no answer for this link.
  if (PLSDKSession::getInstance().isLoggedIn()) {
    logger().logf(PLSDKLogLevel::WARN, kAuthManagerTag,
                  "User already logged in. Ignoring login/register URL schema callback.");
    return;
  }
  const std::string code = valueOf(params, "code");
  logger().logf(PLSDKLogLevel::INFO, kAuthManagerTag, "Login/Register callback. Auth code present: {}", !code.empty());
  if (!code.empty()) {
    logger().logf(PLSDKLogLevel::INFO, kAuthManagerTag, "Processing login/register with auth code: {}",
                  maskSecret(code));
    PLSDKTrackerManager::getInstance().trackExchangeAuthCodeApiCall();
    // The link itself proves nothing: the identity service takes the code only together with the
    // nonce of the attempt it was issued for.
    PLSDKIdServiceManager::getInstance()->exchangeAuthCode(
        code, currentNonce(), [this, type](const PLSDKResult<PLSDKUserInfo>& result) { onToken(type, result); });
  } else if (!error.empty()) {
    logger().logf(PLSDKLogLevel::ERROR, kAuthManagerTag, "Login/register failed with error: {}", error);
    report(failure<PLSDKUserInfo>(error));
  } else {
    logger().logf(PLSDKLogLevel::ERROR, kAuthManagerTag, "No auth code or error in login/register callback.");
    report(failure<PLSDKUserInfo>("No auth code or error in login/register callback"));
  }
}

// On failure, the id service's error result is passed to the callback unchanged.
void PLSDKAuthManager::onToken(const std::string& type, const PLSDKResult<PLSDKUserInfo>& result) {
  if (!result.success) {
    PLSDKTrackerManager::getInstance().trackExchangeAuthCodeApiCallFail();
    logger().logf(PLSDKLogLevel::ERROR, kAuthManagerTag, "Auth code exchange failed: {}", result.error);
    report(result);
    return;
  }
  logger().logf(PLSDKLogLevel::INFO, kAuthManagerTag, "Auth code exchange successful. Access Token: {}",
                maskSecret(result.data.accessToken));
  PLSDKTrackerManager::getInstance().trackExchangeAuthCodeApiCallSuccess();
  PLSDKSession& session = PLSDKSession::getInstance();
  // The token is stored and saved before basic info is requested.
  session.setAccessToken(result.data.accessToken);
  session.save();
  PLSDKTrackerManager::getInstance().trackGetBasicInfoApiCall();
  PLSDKIdServiceManager::getInstance()->getUserBasicInfo(
      [this, type](const PLSDKResult<PLSDKUserInfo>& info) { onUserInfo(type, info); });
}

// When the info request fails, the failure is reported but the saved token stays, so isLoggedIn
// still returns true.
void PLSDKAuthManager::onUserInfo(const std::string& type, const PLSDKResult<PLSDKUserInfo>& result) {
  if (result.success) {
    PLSDKTrackerManager::getInstance().trackGetBasicInfoApiCallSuccess();
    logger().logf(PLSDKLogLevel::INFO, kAuthManagerTag, "User basic info retrieved. Tracking login result: {} success",
                  result.data.userID);
    PLSDKSession& session = PLSDKSession::getInstance();
    session.setUserInfo(result.data);
    session.save();
    PLSDKTrackerManager::getInstance().trackLogin(result.data.userID, type + " success");
  } else {
    PLSDKTrackerManager::getInstance().trackGetBasicInfoApiCallFail();
    logger().logf(PLSDKLogLevel::ERROR, kAuthManagerTag, "Failed to retrieve user basic info: {}", result.error);
  }
  report(result);
}

// Leaves the nonce and the stored callback as they are.
void PLSDKAuthManager::logout() {
  logger().logf(PLSDKLogLevel::INFO, kAuthManagerTag, "Logging out user and clearing session.");
  PLSDKSession::getInstance().clear();
}

void PLSDKAuthManager::shutdown() {
  logger().logf(PLSDKLogLevel::INFO, kAuthManagerTag, "Shutting down Auth Manager.");
  std::lock_guard<std::mutex> lock(mutex_);
  loginCallback_ = nullptr;
}

}  // namespace PelmorSDKPC
