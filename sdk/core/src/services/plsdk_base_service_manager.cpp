/*
 * Shared HTTP plumbing for the service managers. get flattens a JSON object into a query string
 * and post dumps its body. Both go through send, which holds serviceMutex for the whole call, logs
 * the request and reply with secrets masked, and reduces any failure to an error-only response.
 * toApiResult then parses the body and maps the status and message into a PLSDKApiResult.
 * initHttpClient must run before any request. stopRequests and liveRequestCount pass through to
 * requestThreads.
 */
#include "sdk/core/services/plsdk_base_service_manager.h"

#include <cctype>
#include <iomanip>
#include <locale>
#include <sstream>

#include "masking/log_masking.h"
#include "masking/parser_message.h"
#include "sdk/base/files/plsdk_paths.h"
#include "sdk/base/json/plsdk_bounded_json.h"
#include "sdk/base/json/plsdk_json_utils.h"
#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/log/plsdk_secret_mask.h"
#include "sdk/base/settings/plsdk_settings.h"
#include "sdk/base/utils/plsdk_utils.h"
#include "sdk/core/manager/plsdk_sdk_manager.h"
#include "sdk/core/session/plsdk_session.h"
#include "sdk/tracking/manager/plsdk_tracker_manager.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kBaseServiceManagerTag = "PLSDKBaseServiceManager";

// Prints with 17 significant digits so the text converts back to the same double, and uses the
// classic locale so the decimal mark is always '.'. For example, 0.1 prints as
// "0.10000000000000001", 100.0 as "100", and 1e20 keeps its exponent as "1e+20".
std::string numberText(double value) {
  std::ostringstream stream;
  stream.imbue(std::locale::classic());
  stream << std::setprecision(17) << value;
  std::string text = stream.str();
  const size_t exponent = text.find_first_of("eE");
  std::string mantissa = text.substr(0, exponent);
  const std::string rest = exponent == std::string::npos ? std::string() : text.substr(exponent);
  // Zeros are trimmed only after a '.', so an integer mantissa such as "100" keeps its zeros.
  if (mantissa.find('.') != std::string::npos) {
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
  }
  if (mantissa.empty()) mantissa = "0";
  return mantissa + rest;
}

std::string scalarText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  // Booleans go out as "1" and "0", not "true" and "false".
  if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
  // Unsigned is tested first because nlohmann also reports an unsigned value as integer, and
  // reading a large unsigned value as int64 would wrap.
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  if (value.is_number_float()) return numberText(value.get<double>());
  return value.dump();
}

// Flattens nested values into dotted and indexed names. For example, {"a":{"b":1},"c":[true,null]}
// gives a.b=1&c[0]=1: nulls are skipped, and both names and values are URL-encoded.
void appendPairs(const std::string& name, const nlohmann::json& value, std::string& query) {
  if (value.is_object()) {
    // Only the top level has an empty name, so its keys are used bare; deeper keys are joined to
    // their parent with '.'.
    for (const auto& [key, member] : value.items()) appendPairs(name.empty() ? key : name + "." + key, member, query);
    return;
  }
  if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) appendPairs(name + "[" + std::to_string(i) + "]", value[i], query);
    return;
  }
  // An empty top-level key gives an empty name, so a scalar under it is dropped.
  if (value.is_null() || name.empty()) return;
  if (!query.empty()) query += '&';
  query += PLSDKUtils::urlEncode(name) + "=" + PLSDKUtils::urlEncode(scalarText(value));
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

PLSDKBaseServiceManager::~PLSDKBaseServiceManager() = default;

std::string PLSDKBaseServiceManager::buildQueryString(const nlohmann::json& params) {
  std::string query;
  // Parameters that are not an object, null included, give no query at all.
  if (!params.is_object()) return query;
  try {
    appendPairs("", params, query);
  } catch (...) {
    // What was built so far goes out; the request is not failed for a parameter.
  }
  return query;
}

// Takes the configured path and the config file location from the SDK manager; the three-argument
// overload does the resolving.
std::string PLSDKBaseServiceManager::resolveCaBundlePath(const std::string& path) {
  const PLSDKSdkManager& manager = *PLSDKSdkManager::getInstance();
  return resolveCaBundlePath(path, manager.getConfig().tls_ca_bundle_path, manager.getConfigPath());
}

std::string PLSDKBaseServiceManager::resolveCaBundlePath(const std::string& path, const std::string& configuredPath,
                                                         const std::string& configPath) {
  // An explicit path wins over the configured one. With neither, the path from Settings is used.
  const std::string given = path.empty() ? configuredPath : path;
  if (given.empty()) return Settings::Services::caBundlePath();
  if (isAbsolutePath(given)) return given;
  if (configPath.empty()) {
    logger().logf(PLSDKLogLevel::WARN, kBaseServiceManagerTag,
                  "Config path is empty; cannot resolve relative tls_ca_bundle_path='{}'. Using as-is.", given);
    return given;
  }
  // A relative path is taken from the config file's folder: config "cfg/sdk.json" with path
  // "certs/ca.pem" gives "cfg/certs/ca.pem"; a config path without any separator leaves the path
  // unchanged.
  const size_t folderEnd = configPath.find_last_of("\\/");
  if (folderEnd == std::string::npos) return given;
  const std::string folder = configPath.substr(0, folderEnd);
  std::string relative = given;
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  const size_t lastSeparator = folder.find_last_of("\\/");
  const std::string folderName = lastSeparator == std::string::npos ? folder : folder.substr(lastSeparator + 1);
  const size_t firstSeparator = relative.find('/');
  // If the path starts with the config folder's own name, compared without case, that part is
  // dropped. For example, config "app/Config/sdk.json" with path "config\ca.pem" becomes relative
  // "ca.pem", then "app/Config/ca.pem".
  if (!folderName.empty() && firstSeparator != std::string::npos &&
      equalIgnoringCase(relative.substr(0, firstSeparator), folderName)) {
    relative = relative.substr(firstSeparator + 1);
  }
  // A config path such as "/sdk.json" leaves an empty folder, so the relative part is returned
  // alone.
  if (folder.empty()) return relative;
  if (relative.empty()) return folder;
  return folder + (folder.back() == '/' || folder.back() == '\\' ? "" : "/") + relative;
}

PLSDKRequestOptions PLSDKBaseServiceManager::defaultRequestOptions() { return PLSDKRequestOptions{}; }

PLSDKTlsOptions PLSDKBaseServiceManager::requestTlsOptions() {
  PLSDKTlsOptions options;
  options.caBundlePath = resolveCaBundlePath("");
  return options;
}

void PLSDKBaseServiceManager::stopRequests() { requestThreads.stop(); }

std::size_t PLSDKBaseServiceManager::liveRequestCount() const { return requestThreads.liveCount(); }

void PLSDKBaseServiceManager::initHttpClient(const std::string& baseUrl) {
  requestThreads.reopen();
  std::lock_guard<std::mutex> lock(serviceMutex);
  // The client is replaced under serviceMutex. A send in progress holds that lock, so it finishes
  // with the old client before the new one is stored.
  httpClient = std::make_unique<PLSDKHttpClient>();
  logger().logf(PLSDKLogLevel::INFO, kBaseServiceManagerTag,
                "HTTP client initialized with base URL: {} (tls_ca_bundle_path='{}')", baseUrl,
                resolveCaBundlePath(""));
}

PLSDKHttpResponse PLSDKBaseServiceManager::get(const std::string& baseUrl, const std::string& path,
                                               const PLSDKHeaders& headers, const nlohmann::json& params,
                                               const PLSDKAbortCheck& abortRequested) {
  std::string target = path;
  const std::string query = buildQueryString(params);
  // The query is joined with '&' when the path already has a '?'.
  if (!query.empty()) target += (path.find('?') == std::string::npos ? "?" : "&") + query;
  return send("GET", baseUrl + target, baseUrl + target, headers, nullptr, "", abortRequested);
}

PLSDKHttpResponse PLSDKBaseServiceManager::post(const std::string& baseUrl, const std::string& path,
                                                const PLSDKHeaders& headers, const nlohmann::json& body,
                                                const std::string& contentType, const PLSDKAbortCheck& abortRequested) {
  return post(baseUrl, path, path, headers, body, contentType, abortRequested);
}

// shownPath lets a caller log a path other than the one sent, such as one with a masked key
// inside.
PLSDKHttpResponse PLSDKBaseServiceManager::post(const std::string& baseUrl, const std::string& path,
                                                const std::string& shownPath, const PLSDKHeaders& headers,
                                                const nlohmann::json& body, const std::string& contentType,
                                                const PLSDKAbortCheck& abortRequested) {
  const std::string text = body.dump();  // strict: text that is not UTF-8 throws to the caller
  return send("POST", baseUrl + path, baseUrl + shownPath, headers, &text, contentType, abortRequested);
}

PLSDKHttpResponse PLSDKBaseServiceManager::send(const char* method, const std::string& url,
                                                const std::string& urlToShow, const PLSDKHeaders& headers,
                                                const std::string* body, const std::string& contentType,
                                                const PLSDKAbortCheck& abortRequested) {
  // Masking is done before taking the lock, so it adds nothing to the time other requests wait.
  const std::string shownUrl = maskUrlSecrets(urlToShow);
  // The lock is held through the whole network call, so each manager sends one request at a time
  // and init cannot swap httpClient in the middle.
  std::lock_guard<std::mutex> lock(serviceMutex);
  if (!httpClient) {
    logger().logf(PLSDKLogLevel::ERROR, kBaseServiceManagerTag, "HTTP client not initialized");
    PLSDKHttpResponse failure;
    failure.error = "HTTP client not initialized";
    return failure;
  }
  if (body) {
    logger().logf(PLSDKLogLevel::INFO, kBaseServiceManagerTag, "API Request: [POST] {}\nHeaders: {}\nBody: {}",
                  shownUrl, headersForLog(headers), bodyForLog(*body));
  } else {
    logger().logf(PLSDKLogLevel::INFO, kBaseServiceManagerTag, "API Request: [GET] {}\nHeaders: {}", shownUrl,
                  headersForLog(headers));
  }
  PLSDKRequestOptions options = defaultRequestOptions();
  options.abortRequested = abortRequested;
  PLSDKHttpResponse response;
  // The abort check is tried once before sending, and is also handed to the client through
  // options.
  if (abortRequested && abortRequested()) {
    response.error = "Request aborted";  // asked to end while it waited for its turn
  } else {
    response = body ? httpClient->post(url, headers, *body, contentType, requestTlsOptions(), options)
                    : httpClient->get(url, headers, requestTlsOptions(), options);
  }
  if (response.success) {
    logger().logf(PLSDKLogLevel::INFO, kBaseServiceManagerTag, "API Response: [{}] {}\nBody: {}", response.statusCode,
                  shownUrl, bodyForLog(response.body));
    // A successful response carries no error text, even if the client set one.
    response.error.clear();
    return response;
  }
  logger().logf(PLSDKLogLevel::ERROR, kBaseServiceManagerTag, "Network Error for {} request to {} (error='{}')", method,
                shownUrl, response.error);
  // A failure keeps only the error: status code and body are dropped, and an empty error becomes
  // "Network Error".
  PLSDKHttpResponse failure;
  failure.error = response.error.empty() ? "Network Error" : response.error;
  return failure;
}

nlohmann::json PLSDKBaseServiceManager::buildDefaultBody(const char* tag) {
  nlohmann::json body = nlohmann::json::object();
  body["device_os"] = PLSDKUtils::getDeviceOS();
  body["device_name"] = PLSDKUtils::getDeviceName();
  body["device_resolution"] = PLSDKUtils::getDeviceResolution();
  body["device_network"] = PLSDKUtils::getDeviceNetwork();
  body["sdk_version"] = PLSDKSdkManager::getInstance()->sdkVersion;
  body["appsflyer_id"] = PLSDKTrackerManager::getInstance().getAppsflyerId();
  const std::string advertisingId = PLSDKTrackerManager::getInstance().getAdvertisingId();
  // advertising_id is added only when non-empty, while appsflyer_id is always set.
  if (!advertisingId.empty()) body["advertising_id"] = advertisingId;
  logger().logf(PLSDKLogLevel::INFO, tag, "Building default request body.");
  return body;
}

PLSDKHeaders PLSDKBaseServiceManager::buildDefaultHeaders(const char* tag) {
  logger().logf(PLSDKLogLevel::INFO, tag, "Building default request headers.");
  // Content-Type is set for GET requests too. Authorization is added only when the session holds a
  // token.
  PLSDKHeaders headers{{"Accept", "application/json"}, {"Content-Type", "application/json"}};
  const std::string token = PLSDKSession::getInstance().getAccessToken();
  if (!token.empty()) {
    headers["Authorization"] = "Bearer " + token;
    logger().logf(PLSDKLogLevel::INFO, tag, "Adding Authorization header with access token.");
  }
  return headers;
}

PLSDKApiResult PLSDKBaseServiceManager::toApiResult(const PLSDKHttpResponse& response, const char* method,
                                                    const char* tag) {
  PLSDKApiResult result;
  if (!response.success) {
    result.error = response.error;
    return result;
  }
  try {
    nlohmann::json parsed = parseBoundedJson(response.body);
    // Only status 200 counts as success; 201 is an error too. The error is the body's "message"
    // when the body is an object that has one, otherwise text such as "HTTP Error: 404". A body
    // that does not parse lands in the catch, whatever the status.
    if (response.statusCode == 200) {
      result.success = true;
      result.data = std::move(parsed);
      return result;
    }
    std::string message;
    if (parsed.is_object()) message = PLSDKJsonUtils::getString(parsed, "message");
    result.error = message.empty() ? "HTTP Error: " + std::to_string(response.statusCode) : message;
  } catch (const std::exception& e) {
    // The parser text is cut before its excerpt, so no piece of the body reaches the log or the
    // caller's error.
    logger().logf(PLSDKLogLevel::ERROR, tag, "JSON parse error for {} response: {}", method, withoutReadText(e.what()));
    result.error = std::string("JSON parse error: ") + withoutReadText(e.what());
  }
  return result;
}

}  // namespace PelmorSDKPC
