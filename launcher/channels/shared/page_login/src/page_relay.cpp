/*
 * Relays a login page's HTTP request. The page's JSON gives url, param and method. RunPageRelay
 * sends the request with the stop flag as its cancel check and the limits' time as its timeout,
 * and returns the body or a fixed net-error reply.
 */
#include "channels/shared/page_login/page_relay.h"

#include <chrono>

#include "core/base/json/json_text.h"
#include "support/log/launcher_log.h"
#include "support/net/http_client.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Any failed transfer yields this one reply, so the page sees status 1 without the cause, which
// only the log keeps.
constexpr char kRelayNetError[] = "{\"status\":1,\"data\":[],\"desc\":\"net error!\"}";

std::string RelayUrl(const PageRelayRequest& request) {
  if (request.method == "POST" || request.param.empty()) return request.url;
  return request.url + "?" + request.param;
}

}  // namespace

PageRelayRequest ReadPageRelayRequest(const std::string& data) {
  PageRelayRequest request;
  Json::Value root;
  if (!ParseJsonObject(data, root)) return request;
  CopyJsonString(root, "url", request.url);
  CopyJsonString(root, "param", request.param);
  CopyJsonString(root, "method", request.method);
  return request;
}

std::string RunPageRelay(const PageRelayRequest& request, const wchar_t* logTag, const std::atomic<bool>& stop,
                         const PageRelayLimits& limits) {
  const std::string url = RelayUrl(request);
  // The client takes http and https only, and bounds the response's size.
  HttpClient client;
  client.SetPostCancelCheck([&stop] { return stop.load(); });
  std::string response;
  int result = kHttpOtherFailure;
  if (request.method == "POST") {
    const long seconds = static_cast<long>(limits.time.count());
    client.SetPostTimeouts(seconds, seconds, limits.time);
    result = client.Post(url, request.param, response, "", seconds);
  } else {
    result = client.Get(url, response, L"", "", static_cast<int>(limits.time.count()));
  }
  if (result != kHttpOk) {
    WriteLog(L"%s request error url:%s, error code: %d", logTag, Utf8ToWide(url).c_str(), result);
    return kRelayNetError;
  }
  return response;
}

}  // namespace GAMELAUNCHER
