/*
 * Talks to the ID service. It exchanges an authorization code and nonce for an access token, and
 * fetches the player's basic info. Each call starts a request on requestThreads and sends the
 * default device body. Headers are built by buildDefaultHeaders: a Bearer token from the session
 * plus the appKey header. The reply is parsed into a PLSDKUserInfo and handed to the callback
 * through request.deliver. init writes baseUrl and appKey under serviceMutex, and requests read
 * copies of them under that same lock.
 */
#include "sdk/core/services/plsdk_id_service_manager.h"

#include "masking/parser_message.h"
#include "sdk/base/http/plsdk_header_text.h"
#include "sdk/base/json/plsdk_json_utils.h"
#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/log/plsdk_secret_mask.h"
#include "sdk/core/session/plsdk_session.h"
#include "services/failed_result.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kIdServiceManagerTag = "PLSDKIdServiceManager";

}  // namespace

PLSDKIdServiceManager* PLSDKIdServiceManager::getInstance() {
  // Never deleted, so the this pointer captured by request lambdas stays valid.
  static PLSDKIdServiceManager* instance = new PLSDKIdServiceManager();
  return instance;
}

PLSDKIdServiceManager::PLSDKIdServiceManager() {
  logger().logf(PLSDKLogLevel::INFO, kIdServiceManagerTag, "PLSDKIdServiceManager instance created.");
}

PLSDKIdServiceManager::~PLSDKIdServiceManager() {
  logger().logf(PLSDKLogLevel::INFO, kIdServiceManagerTag, "PLSDKIdServiceManager instance destroyed.");
}

void PLSDKIdServiceManager::init(const PLSDKConfig& config) {
  std::string url;
  {
    std::lock_guard<std::mutex> lock(serviceMutex);
    baseUrl = config.id_base_url;
    // One trailing slash is removed so that "/api/..." paths join without "//".
    if (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
    appKey = config.id_app_key;
    url = baseUrl;
  }
  initHttpClient(url);
  logger().logf(PLSDKLogLevel::INFO, kIdServiceManagerTag, "ID Service Manager initialized with base URL: {}", url);
}

// Copying the URL under the lock means a concurrent init cannot change it halfway through a read.
std::string PLSDKIdServiceManager::baseUrlCopy() {
  std::lock_guard<std::mutex> lock(serviceMutex);
  return baseUrl;
}

PLSDKHeaders PLSDKIdServiceManager::buildDefaultHeaders() {
  PLSDKHeaders headers = PLSDKBaseServiceManager::buildDefaultHeaders(kIdServiceManagerTag);
  std::string key;
  {
    std::lock_guard<std::mutex> lock(serviceMutex);
    key = appKey;
  }
  // An empty app key is left out instead of being sent as an empty header.
  if (!key.empty()) headers["appKey"] = key;
  return headers;
}

PLSDKApiResult PLSDKIdServiceManager::getJson(const std::string& path, const nlohmann::json& params,
                                              const PLSDKAbortCheck& abortRequested) {
  const PLSDKHeaders headers = buildDefaultHeaders();
  return toApiResult(get(baseUrlCopy(), path, headers, params, abortRequested), "GET", kIdServiceManagerTag);
}

PLSDKApiResult PLSDKIdServiceManager::postJson(const std::string& path, const nlohmann::json& body,
                                               const PLSDKAbortCheck& abortRequested) {
  const PLSDKHeaders headers = buildDefaultHeaders();
  // post dumps the body strictly and throws on text that is not UTF-8. That throw becomes an error
  // result here, so it does not escape to the request thread.
  try {
    return toApiResult(post(baseUrlCopy(), path, headers, body, "application/json", abortRequested), "POST",
                       kIdServiceManagerTag);
  } catch (const std::exception& e) {
    logger().logf(PLSDKLogLevel::ERROR, kIdServiceManagerTag, "Request body cannot be sent: {}",
                  withoutReadText(e.what()));
    PLSDKApiResult result;
    result.error = std::string("Invalid request body: ") + withoutReadText(e.what());
    return result;
  }
}

PLSDKResult<PLSDKUserInfo> PLSDKIdServiceManager::parseTokenResponse(const PLSDKApiResult& reply) {
  if (!reply.success) {
    logger().logf(PLSDKLogLevel::ERROR, kIdServiceManagerTag, "HTTP request failed: {}", reply.error);
    return failure<PLSDKUserInfo>(reply.error);
  }
  try {
    const std::string error = PLSDKJsonUtils::getString(reply.data, "error");
    const std::string message = PLSDKJsonUtils::getString(reply.data, "message");
    // Both error and message must be non-empty to count as an API error; an error without a
    // message falls through to the token check.
    if (!error.empty() && !message.empty()) {
      logger().logf(PLSDKLogLevel::ERROR, kIdServiceManagerTag, "API Error: {} - {}", error, message);
      return failure<PLSDKUserInfo>(message);
    }
    PLSDKResult<PLSDKUserInfo> result;
    // Only accessToken is filled here; the other user fields stay empty.
    result.data.accessToken = PLSDKJsonUtils::getString(reply.data, "access_token");
    if (result.data.accessToken.empty()) {
      logger().logf(PLSDKLogLevel::ERROR, kIdServiceManagerTag,
                    "Invalid response format: missing 'access_token' or error details.");
      return failure<PLSDKUserInfo>("Invalid response format from ID service.");
    }
    // The token later goes into the "Bearer" Authorization header built from the session, so CR,
    // LF or NUL in it are refused here.
    if (!fitsInHeaderLine(result.data.accessToken)) {
      logger().logf(PLSDKLogLevel::ERROR, kIdServiceManagerTag, "Access token refused: it holds CR, LF or NUL.");
      return failure<PLSDKUserInfo>("Invalid access token from ID service.");
    }
    result.success = true;
    logger().logf(PLSDKLogLevel::INFO, kIdServiceManagerTag, "Access token retrieved successfully.");
    return result;
  } catch (const std::exception& e) {
    logger().logf(PLSDKLogLevel::ERROR, kIdServiceManagerTag, "JSON parse error: {}", withoutReadText(e.what()));
    return failure<PLSDKUserInfo>(std::string("JSON parse error: ") + withoutReadText(e.what()));
  }
}

PLSDKResult<PLSDKUserInfo> PLSDKIdServiceManager::parseUserInfoResponse(const PLSDKApiResult& reply) {
  if (!reply.success) {
    logger().logf(PLSDKLogLevel::ERROR, kIdServiceManagerTag, "HTTP request failed for basic info: {}", reply.error);
    return failure<PLSDKUserInfo>(reply.error);
  }
  try {
    const std::string error = PLSDKJsonUtils::getString(reply.data, "error");
    const std::string message = PLSDKJsonUtils::getString(reply.data, "message");
    if (!error.empty() && !message.empty()) {
      logger().logf(PLSDKLogLevel::ERROR, kIdServiceManagerTag, "API Error for basic info: {} - {}", error, message);
      return failure<PLSDKUserInfo>(message);
    }
    PLSDKResult<PLSDKUserInfo> result;
    result.data.userID = PLSDKJsonUtils::getString(reply.data, "user_id");
    result.data.userName = PLSDKJsonUtils::getString(reply.data, "username");
    result.data.email = PLSDKJsonUtils::getString(reply.data, "email");
    result.data.phone = PLSDKJsonUtils::getString(reply.data, "phone");
    result.data.vip = PLSDKJsonUtils::getString(reply.data, "vip");
    result.data.accessToken = PLSDKJsonUtils::getString(reply.data, "access_token");
    // A reply without its own token takes the session's current one, so a successful record always
    // carries a token when the session has one.
    if (result.data.accessToken.empty()) result.data.accessToken = PLSDKSession::getInstance().getAccessToken();
    result.success = true;
    logger().logf(PLSDKLogLevel::INFO, kIdServiceManagerTag, "Basic user info parsed successfully.");
    return result;
  } catch (const std::exception& e) {
    logger().logf(PLSDKLogLevel::ERROR, kIdServiceManagerTag, "JSON parse error for basic info: {}",
                  withoutReadText(e.what()));
    return failure<PLSDKUserInfo>(std::string("JSON parse error: ") + withoutReadText(e.what()));
  }
}

void PLSDKIdServiceManager::exchangeAuthCode(const std::string& code, const std::string& nonce,
                                             PLSDKLoginCallback callback) {
  logger().logf(PLSDKLogLevel::INFO, kIdServiceManagerTag, "Exchanging auth code: {} with nonce: {}", maskSecret(code),
                maskSecret(nonce));
  const bool started =
      requestThreads.start([this, code, nonce, callback = std::move(callback)](PLSDKRequestThreads::Request& request) {
        nlohmann::json body = buildDefaultBody(kIdServiceManagerTag);
        // code and nonce join the default device body. Both names are on bodyForLog's secret list,
        // so the request log shows them masked.
        body["code"] = code;
        body["nonce"] = nonce;
        const PLSDKResult<PLSDKUserInfo> result =
            parseTokenResponse(postJson("/api/oauth2/token", body, request.abortCheck()));
        if (result.success) {
          logger().logf(PLSDKLogLevel::INFO, kIdServiceManagerTag, "Auth code exchange successful.");
        } else {
          logger().logf(PLSDKLogLevel::ERROR, kIdServiceManagerTag, "Auth code exchange failed: {}", result.error);
        }
        // The closure holds result and callback by reference, and these live only while this
        // request lambda runs.
        request.deliver([&] {
          if (callback) callback(result);
        });
      });
  if (!started)
    logger().logf(PLSDKLogLevel::WARN, kIdServiceManagerTag, "Auth code exchange not started: the service is stopped.");
}

void PLSDKIdServiceManager::getUserBasicInfo(PLSDKLoginCallback callback) {
  logger().logf(PLSDKLogLevel::INFO, kIdServiceManagerTag, "Requesting user basic info from ID service.");
  const bool started = requestThreads.start([this,
                                             callback = std::move(callback)](PLSDKRequestThreads::Request& request) {
    const PLSDKResult<PLSDKUserInfo> result = parseUserInfoResponse(
        getJson("/api/oauth2/user-info", buildDefaultBody(kIdServiceManagerTag), request.abortCheck()));
    if (result.success) {
      logger().logf(PLSDKLogLevel::INFO, kIdServiceManagerTag,
                    "User basic info retrieved successfully from ID service.");
    } else {
      logger().logf(PLSDKLogLevel::ERROR, kIdServiceManagerTag,
                    "Failed to retrieve user basic info from ID service: {}", result.error);
    }
    request.deliver([&] {
      if (callback) callback(result);
    });
  });
  // A refused start is only logged; this function does not call the callback itself.
  if (!started)
    logger().logf(PLSDKLogLevel::WARN, kIdServiceManagerTag, "User basic info not requested: the service is stopped.");
}

}  // namespace PelmorSDKPC
