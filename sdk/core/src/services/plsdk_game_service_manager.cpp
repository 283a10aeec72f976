/*
 * Logs a player into a game with an app key. PLSDKGameManager rejects an empty key and wraps the
 * callback with logging. PLSDKGameServiceManager::loginGame copies the app version under
 * serviceMutex and starts a request on requestThreads. That request posts the default device body
 * to the playGame path, turns the reply into a PLSDKGameInfo with parseLoginGameResponse, and
 * hands the result to the handler through request.deliver. init must have set the base URL and
 * HTTP client before any login.
 */
#include "sdk/core/services/plsdk_game_service_manager.h"

#include "masking/parser_message.h"
#include "sdk/base/json/plsdk_json_utils.h"
#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/log/plsdk_secret_mask.h"
#include "sdk/base/utils/plsdk_utils.h"
#include "services/failed_result.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kServiceTag = "PLSDKGameServiceManager";
constexpr const char* kManagerTag = "PLSDKGameManager";

}  // namespace

PLSDKGameServiceManager& PLSDKGameServiceManager::getInstance() {
  // Allocated once and never deleted, so the this pointer captured by request lambdas stays valid.
  static PLSDKGameServiceManager* instance = new PLSDKGameServiceManager();
  return *instance;
}

PLSDKGameServiceManager::PLSDKGameServiceManager() {
  logger().logf(PLSDKLogLevel::INFO, kServiceTag, "PLSDKGameServiceManager instance created.");
}

PLSDKGameServiceManager::~PLSDKGameServiceManager() {
  logger().logf(PLSDKLogLevel::INFO, kServiceTag, "PLSDKGameServiceManager instance destroyed.");
}

void PLSDKGameServiceManager::init(const PLSDKConfig& config) {
  std::string url;
  {
    std::lock_guard<std::mutex> lock(serviceMutex);
    baseUrl = config.game_base_url;
    // One trailing slash is removed so that "/api/..." paths join without "//"; a URL ending in
    // two slashes keeps one.
    if (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
    appVersion = PLSDKUtils::getAppVersion();
    url = baseUrl;
  }
  initHttpClient(url);
  logger().logf(PLSDKLogLevel::INFO, kServiceTag, "Game Service Manager initialized with base URL: {}", url);
}

std::string PLSDKGameServiceManager::playGamePath(const std::string& appKey, const std::string& appVersion) {
  // App key and version are URL-encoded before they go into the path.
  return "/api/v1/apps/" + PLSDKUtils::urlEncode(appKey) + "/" + PLSDKUtils::urlEncode(appVersion) + "/playGame";
}

PLSDKApiResult PLSDKGameServiceManager::postJson(const std::string& path, const std::string& shownPath,
                                                 const nlohmann::json& body, const PLSDKAbortCheck& abortRequested) {
  const PLSDKHeaders headers = buildDefaultHeaders(kServiceTag);
  std::string url;
  {
    std::lock_guard<std::mutex> lock(serviceMutex);
    // Only the base URL is read under the lock; the headers are built before it, from the session.
    url = baseUrl;
  }
  return toApiResult(post(url, path, shownPath, headers, body, "application/json", abortRequested), "POST",
                     kServiceTag);
}

PLSDKResult<PLSDKGameInfo> PLSDKGameServiceManager::parseLoginGameResponse(const PLSDKApiResult& reply,
                                                                           const std::string& appKey) {
  if (!reply.success) {
    logger().logf(PLSDKLogLevel::ERROR, kServiceTag, "Failed to login game: {}", reply.error);
    return failure<PLSDKGameInfo>(reply.error);
  }
  try {
    // The account id comes from data.account, but the access token comes from the top level of the
    // reply, not from data.
    const nlohmann::json data = PLSDKJsonUtils::getObject(reply.data, "data");
    if (data.empty()) return failure<PLSDKGameInfo>("Invalid response format: missing data");
    const nlohmann::json account = PLSDKJsonUtils::getObject(data, "account");
    if (account.empty()) return failure<PLSDKGameInfo>("Invalid response format: missing account");
    const std::string accountId = PLSDKJsonUtils::getString(account, "account_id");
    const std::string accessToken = PLSDKJsonUtils::getString(reply.data, "access_token");
    if (accountId.empty())
      return failure<PLSDKGameInfo>("Invalid response format: missing response.data.account.account_id");
    if (accessToken.empty())
      return failure<PLSDKGameInfo>("Invalid response format: missing response.data.access_token");
    logger().logf(PLSDKLogLevel::INFO, kServiceTag, "Successfully logged into game, appKey={}, accountId={}",
                  maskSecret(appKey), accountId);
    PLSDKResult<PLSDKGameInfo> result;
    result.success = true;
    // The record also carries the app key the login was requested with.
    result.data = {accountId, accessToken, appKey};
    return result;
  } catch (const std::exception& e) {
    logger().logf(PLSDKLogLevel::ERROR, kServiceTag, "Failed to login game due to JSON parse error: {}",
                  withoutReadText(e.what()));
    return failure<PLSDKGameInfo>(std::string("JSON parse error: ") + withoutReadText(e.what()));
  }
}

void PLSDKGameServiceManager::loginGame(const std::string& appKey, const PLSDKGameResultHandler& handler) {
  std::string version;
  {
    std::lock_guard<std::mutex> lock(serviceMutex);
    version = appVersion;
  }
  logger().logf(PLSDKLogLevel::INFO, kServiceTag, "Requesting login game for appKey: {}, appVersion: {}",
                maskSecret(appKey), version);
  // appKey, version and handler are copied into the lambda so the request does not depend on the
  // caller's arguments.
  const bool started = requestThreads.start([this, appKey, version, handler](PLSDKRequestThreads::Request& request) {
    PLSDKApiResult reply;
    try {
      // The real path is sent while the logged path holds the masked key, because send logs only
      // the shown URL.
      reply = postJson(playGamePath(appKey, version), playGamePath(maskSecret(appKey), version),
                       buildDefaultBody(kServiceTag), request.abortCheck());
    } catch (const std::exception& e) {
      // A body that post cannot dump lands here as an error reply. It still goes through
      // parseLoginGameResponse, so a failed result is built and delivered.
      reply.error = std::string("Invalid request body: ") + withoutReadText(e.what());
    }
    PLSDKResult<PLSDKGameInfo> result = parseLoginGameResponse(reply, appKey);
    if (result.success) {
      logger().logf(PLSDKLogLevel::INFO, kServiceTag, "Login game retrieved successfully from Game service.");
    } else {
      logger().logf(PLSDKLogLevel::ERROR, kServiceTag, "Failed to retrieve login game from Game service: {}",
                    result.error);
    }
    // The closure holds result and handler by reference, and these live only while this request
    // lambda runs.
    request.deliver([&] {
      if (handler) handler(result);
    });
  });
  // A refused start is only logged; this function does not call the handler itself.
  if (!started) logger().logf(PLSDKLogLevel::WARN, kServiceTag, "Login game not requested: the service is stopped.");
}

PLSDKGameManager& PLSDKGameManager::getInstance() {
  // Unlike the service manager, this instance is a function-local static.
  static PLSDKGameManager instance;
  return instance;
}

PLSDKGameManager::PLSDKGameManager() {
  logger().logf(PLSDKLogLevel::INFO, kManagerTag, "PLSDKGameManager instance created.");
}

void PLSDKGameManager::loginGame(const std::string& appKey, const PLSDKGameLoginCallback& callback) {
  // An empty key fails at once, on the caller's thread, before any request is made.
  if (appKey.empty()) {
    logger().logf(PLSDKLogLevel::ERROR, kManagerTag, "loginGame called with empty appKey");
    if (callback) callback(failure<PLSDKGameInfo>("Invalid appKey"));
    return;
  }
  logger().logf(PLSDKLogLevel::INFO, kManagerTag, "Initiating game login flow for appKey: {}", maskSecret(appKey));
  // appKey is captured by value for the masked log lines written when the result arrives.
  PLSDKGameServiceManager::getInstance().loginGame(appKey, [appKey, callback](PLSDKResult<PLSDKGameInfo> result) {
    if (result.success) {
      logger().logf(PLSDKLogLevel::INFO, kManagerTag, "Game login successful for appKey {}. accountId={}, hasToken={}",
                    maskSecret(appKey), result.data.accountId, !result.data.accessToken.empty());
    } else {
      logger().logf(PLSDKLogLevel::ERROR, kManagerTag, "Game login failed for appKey {}: {}", maskSecret(appKey),
                    result.error);
    }
    if (callback) callback(result);
  });
}

}  // namespace PelmorSDKPC
