// The three server-to-server posts of the tracking service (first_open, session, inapp): each one
// signed HTTPS POST of a JSON body to the events origin of the settings. The service never
// retries, queues or keeps anything; the dispatcher classifies its results.
//
// Threads: one send at a time (the dispatcher's worker is the only caller); the service's one
// HTTP client is never asked for two requests at once.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "sdk/base/http/plsdk_http_client.h"

namespace PelmorSDKPC {

struct PLSDKMiniAppsflyerRequestContext {
  std::string appId;
  std::string platform = "nativepc";
  std::int64_t timestampMs = 0;
  std::string requestId;  // left out of the body when empty
  std::string ip;
  std::string userAgent;
  std::string osVersion;  // "Windows 10.0.19045"; the body carries its number
  std::string deviceModel;
  bool limitAdTracking = false;
  std::string customerUserId;
  std::string appVersion;
  std::string deviceIdType = "custom";
  std::string deviceIdValue;
};

struct PLSDKMiniAppsflyerInappContext {
  PLSDKMiniAppsflyerRequestContext request;
  std::string eventName;
  nlohmann::json eventValue = nlohmann::json::object();  // sent only when an object
};

struct PLSDKMiniAppsflyerSendResult {
  bool ok = false;      // completed with status 202
  long httpStatus = 0;  // 0 when no response came
  std::string responseBody;
  std::string curlError;

  // "ok=true http=202", with " err=<text>" when there is a transfer error.
  std::string summary() const;
};

class PLSDKMiniAppsflyerService {
 public:
  // A context with a fresh time stamp and request id and this device's facts.
  static PLSDKMiniAppsflyerRequestContext buildRequestContext(const std::string& appId, const std::string& platform,
                                                              const std::string& customDeviceId,
                                                              const std::string& customerUserId);
  static nlohmann::json buildCommonBody(const PLSDKMiniAppsflyerRequestContext& context);
  // Compact, keys in byte order. Bytes that are not UTF-8 go out as U+FFFD, so any event can be
  // sent and its signature covers exactly what is sent.
  static std::string serializeCommonBody(const PLSDKMiniAppsflyerRequestContext& context);
  static std::string serializeInappBody(const PLSDKMiniAppsflyerInappContext& context);

  // abortRequested (may be empty) ends a post that is still waiting once it answers true; the
  // result is then a failed transfer.
  PLSDKMiniAppsflyerSendResult sendFirstOpen(const std::string& devKey, const PLSDKMiniAppsflyerRequestContext& context,
                                             const std::function<bool()>& abortRequested = {});
  PLSDKMiniAppsflyerSendResult sendSession(const std::string& devKey, const PLSDKMiniAppsflyerRequestContext& context,
                                           const std::function<bool()>& abortRequested = {});
  PLSDKMiniAppsflyerSendResult sendInapp(const std::string& devKey, const PLSDKMiniAppsflyerInappContext& context,
                                         const std::function<bool()>& abortRequested = {});

 private:
  PLSDKMiniAppsflyerSendResult send(const std::string& kind, const std::string& devKey,
                                    const PLSDKMiniAppsflyerRequestContext& context, const std::string& eventName,
                                    const std::string& body, const std::function<bool()>& abortRequested);

  PLSDKHttpClient client_;
};

}  // namespace PelmorSDKPC
