/*
 * Builds the request bodies for first_open, session and in-app events and posts them to the
 * tracking events endpoint. buildRequestContext gathers time, ids, network and device facts once
 * per request. buildCommonBody turns those facts into the shared JSON fields, and
 * serializeInappBody adds the event name and value. send builds the URL from the kind, platform
 * and app id, signs the exact body with an HMAC-SHA256 keyed by the dev key, logs the request at
 * INFO, and counts only an HTTP 202 reply as success.
 */
#include "sdk/tracking/service/plsdk_mini_appsflyer_service.h"

#include <map>

#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/log/plsdk_secret_mask.h"
#include "sdk/base/settings/plsdk_settings.h"
#include "sdk/base/utils/plsdk_utils.h"
#include "sdk/tracking/utils/plsdk_mini_appsflyer_utils.h"

namespace PelmorSDKPC {
namespace {

using Json = nlohmann::json;
constexpr const char* kMiniAppsflyerServiceTag = "PLSDKMiniAppsflyerService";
// Only replies longer than this are cut, and never first_open replies.
constexpr std::size_t kLoggedBodyBytes = 1024;

// Compact output with no spaces. The signature in send is computed on this exact string, so the
// bytes that are signed and the bytes that are posted are the same.
std::string compact(const Json& body) { return body.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The first_open reply is logged whole; the others are cut.
std::string loggedReply(const std::string& kind, const std::string& body) {
  if (kind == "first_open" || body.size() <= kLoggedBodyBytes) return body;
  // Example: a 3000-byte session reply is logged as its first 1024 bytes followed by the marker.
  return body.substr(0, kLoggedBodyBytes) + "...(truncated)";
}

}  // namespace

std::string PLSDKMiniAppsflyerSendResult::summary() const {
  // Gives, for example, "ok=false http=0 err=<curl text>" for a transport failure.
  std::string text = std::string("ok=") + (ok ? "true" : "false") + " http=" + std::to_string(httpStatus);
  if (!curlError.empty()) text += " err=" + curlError;
  return text;
}

PLSDKMiniAppsflyerRequestContext PLSDKMiniAppsflyerService::buildRequestContext(const std::string& appId,
                                                                                const std::string& platform,
                                                                                const std::string& customDeviceId,
                                                                                const std::string& customerUserId) {
  PLSDKMiniAppsflyerRequestContext context;
  context.appId = appId;
  context.platform = platform;
  // The timestamp and request id are fixed when the context is built, so reusing one context for
  // several sends repeats them.
  context.timestampMs = PLSDKMiniAppsflyerUtils::nowMsUtc();
  context.requestId = PLSDKMiniAppsflyerUtils::generateUuid();
  context.ip = PLSDKMiniAppsflyerUtils::getLocalIPv4();
  context.userAgent = PLSDKMiniAppsflyerUtils::buildUserAgent(appId);
  context.osVersion = PLSDKMiniAppsflyerUtils::getOsVersionString();
  context.deviceModel = PLSDKUtils::getDeviceModel();
  context.limitAdTracking = false;
  context.customerUserId = customerUserId;
  context.appVersion = PLSDKUtils::getAppVersion();
  // The device id is always sent as a custom type, with customDeviceId as its value.
  context.deviceIdType = "custom";
  context.deviceIdValue = customDeviceId;
  return context;
}

Json PLSDKMiniAppsflyerService::buildCommonBody(const PLSDKMiniAppsflyerRequestContext& context) {
  // Optional fields are left out when empty, but device_ids, ip, limit_ad_tracking and timestamp
  // are always present.
  Json body = Json::object();
  if (!context.appVersion.empty()) body["app_version"] = context.appVersion;
  if (!context.customerUserId.empty()) body["customer_user_id"] = context.customerUserId;
  // An empty type falls back to "custom"; the value is sent even when it is empty.
  body["device_ids"] = Json::array({Json{{"type", context.deviceIdType.empty() ? "custom" : context.deviceIdType},
                                         {"value", context.deviceIdValue}}});
  if (!context.deviceModel.empty()) body["device_model"] = context.deviceModel;
  // Example: "Windows 10.0.19045" gives "10.0.19045"; text with letters after the prefix gives an
  // empty result, and the field is then left out.
  const std::string osNumber = PLSDKMiniAppsflyerUtils::extractOsVersionNumber(context.osVersion);
  if (!osNumber.empty()) body["device_os_version"] = osNumber;
  body["ip"] = context.ip;
  body["limit_ad_tracking"] = context.limitAdTracking;
  if (!context.requestId.empty()) body["request_id"] = context.requestId;
  body["timestamp"] = context.timestampMs;
  if (!context.userAgent.empty()) body["user_agent"] = context.userAgent;
  return body;
}

std::string PLSDKMiniAppsflyerService::serializeCommonBody(const PLSDKMiniAppsflyerRequestContext& context) {
  return compact(buildCommonBody(context));
}

std::string PLSDKMiniAppsflyerService::serializeInappBody(const PLSDKMiniAppsflyerInappContext& context) {
  Json body = buildCommonBody(context.request);
  body["event_name"] = context.eventName;
  // The event value is sent only when it is an object; arrays, strings, numbers and null are
  // dropped.
  if (context.eventValue.is_object()) body["event_value"] = context.eventValue;
  return compact(body);
}

PLSDKMiniAppsflyerSendResult PLSDKMiniAppsflyerService::sendFirstOpen(const std::string& devKey,
                                                                      const PLSDKMiniAppsflyerRequestContext& context,
                                                                      const std::function<bool()>& abortRequested) {
  // First open and session post the same common body and differ only in the URL kind; the event
  // name is empty.
  return send("first_open", devKey, context, "", serializeCommonBody(context), abortRequested);
}

PLSDKMiniAppsflyerSendResult PLSDKMiniAppsflyerService::sendSession(const std::string& devKey,
                                                                    const PLSDKMiniAppsflyerRequestContext& context,
                                                                    const std::function<bool()>& abortRequested) {
  return send("session", devKey, context, "", serializeCommonBody(context), abortRequested);
}

PLSDKMiniAppsflyerSendResult PLSDKMiniAppsflyerService::sendInapp(const std::string& devKey,
                                                                  const PLSDKMiniAppsflyerInappContext& context,
                                                                  const std::function<bool()>& abortRequested) {
  return send("inapp", devKey, context.request, context.eventName, serializeInappBody(context), abortRequested);
}

PLSDKMiniAppsflyerSendResult PLSDKMiniAppsflyerService::send(const std::string& kind, const std::string& devKey,
                                                             const PLSDKMiniAppsflyerRequestContext& context,
                                                             const std::string& eventName, const std::string& body,
                                                             const std::function<bool()>& abortRequested) {
  PLSDKLogger& logger = *PLSDKLogger::getInstance();
  // Example for kind "session": the configured base URL followed by "/v1.0/s2s/session/app/", the
  // URL-encoded platform, "/" and the URL-encoded app id.
  const std::string url = Settings::Tracking::eventsBaseUrl() + "/v1.0/s2s/" + kind + "/app/" +
                          PLSDKUtils::urlEncode(context.platform) + "/" + PLSDKUtils::urlEncode(context.appId);
  // Signs the body exactly as it is posted. hmacSha256Hex returns an empty string on failure, and
  // the header then carries that empty value.
  const std::string signature = PLSDKMiniAppsflyerUtils::hmacSha256Hex(devKey, body);
  const std::map<std::string, std::string> headers = {
      {"accept", "application/json"}, {"authorization", signature}, {"Content-Type", "application/json"}};
  // When INFO is off, these log lines are skipped; when it is on, the full request body is logged,
  // including customer_user_id.
  if (logger.isEnabled(PLSDKLogLevel::INFO)) {
    // The signature is a credential for this body: masked like every secret.
    logger.logf(PLSDKLogLevel::INFO, kMiniAppsflyerServiceTag,
                "POST {} headers: accept=application/json "
                "content-type=application/json authorization={}",
                kind, maskSecret(signature));
    logger.logf(PLSDKLogLevel::INFO, kMiniAppsflyerServiceTag, "POST {} raw_body_exact: {}", kind, body);
    if (kind == "inapp") {
      logger.logf(PLSDKLogLevel::INFO, kMiniAppsflyerServiceTag, "POST {} begin: url={} event={} bytes={}", kind, url,
                  eventName, body.size());
    } else {
      logger.logf(PLSDKLogLevel::INFO, kMiniAppsflyerServiceTag, "POST {} begin: url={} bytes={}", kind, url,
                  body.size());
    }
  }
  PLSDKTlsOptions tls;
  tls.caBundlePath = Settings::Tracking::caBundlePath();
  PLSDKRequestOptions options;
  // The abort check is passed through unchanged to the HTTP client.
  options.abortRequested = abortRequested;
  const PLSDKHttpResponse response = client_.post(url, headers, body, "application/json", tls, options);
  PLSDKMiniAppsflyerSendResult result;
  // Only 202 counts as success; a 200 or any other status is reported as not ok.
  result.ok = response.success && response.statusCode == 202;
  // A transport failure reports status 0, so summary shows http=0 next to the curl error.
  result.httpStatus = response.success ? response.statusCode : 0;
  result.responseBody = response.body;
  result.curlError = response.error;
  logger.logf(PLSDKLogLevel::INFO, kMiniAppsflyerServiceTag, "POST {} done: {} resp_body='{}' curl_err='{}'", kind,
              result.summary(), loggedReply(kind, result.responseBody), result.curlError);
  return result;
}

}  // namespace PelmorSDKPC
