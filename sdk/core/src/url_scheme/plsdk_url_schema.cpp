/*
 * Registers the SDK's URL scheme for the current user so that the system starts this executable
 * with the link, and turns incoming links into calls to a manager. handleCallback splits a link
 * into scheme, host, path, query and fragment, checks that the scheme matches the setting and that
 * a host is present, and decodes the query. It takes the type from an explicit type parameter or
 * from host and path. dispatchCallback then passes the remaining parameters to the auth manager or
 * the payment manager.
 */
#include "sdk/core/url_scheme/plsdk_url_schema.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/log/plsdk_secret_mask.h"
#include "sdk/base/settings/plsdk_settings.h"
#include "sdk/base/utils/plsdk_utils.h"
#include "sdk/core/payment/plsdk_payment_manager.h"
#include "sdk/core/signin/plsdk_auth_manager.h"
#include "windows.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kUrlSchemaTag = "PLSDKUrlSchema";
constexpr DWORD kPathBufferUnits = MAX_PATH;

// Two calls: the first measures the output, the second fills it. Empty input or a failed
// conversion gives "".
std::string toUtf8(const std::wstring& text) {
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(bytes > 0 ? static_cast<size_t>(bytes) : 0, '\0');
  if (bytes > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), bytes, nullptr, nullptr);
  }
  return out;
}

// Each byte becomes one wide character, which is correct only for ASCII.
std::wstring widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The size is in bytes and includes the terminating null: "ab" gives (2 + 1) * 2 = 6.
LSTATUS setString(HKEY key, const wchar_t* name, const std::wstring& value) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

}  // namespace

PLSDKUrlSchema& PLSDKUrlSchema::getInstance() {
  static PLSDKUrlSchema instance;
  return instance;
}

PLSDKUrlSchema::PLSDKUrlSchema() {
  logger().logf(PLSDKLogLevel::INFO, kUrlSchemaTag, "PLSDKUrlSchema instance created.");
}

void PLSDKUrlSchema::init() {
  logger().logf(PLSDKLogLevel::INFO, kUrlSchemaTag, "URL Schema Manager initialized.");
  registerUrlScheme();
}

// Gives only the numeric code and no system message text.
std::string PLSDKUrlSchema::formatWindowsError(unsigned long code) {
  // The stand-in system keeps no message table, so every code reads as unknown.
  return "Unknown Windows error: " + std::to_string(code);
}

void PLSDKUrlSchema::registerUrlScheme() {
  const std::string scheme = Settings::Interface::kUrlScheme;
  if (scheme.empty()) {
    logger().logf(PLSDKLogLevel::ERROR, kUrlSchemaTag, "URL scheme is empty; skip registration.");
    return;
  }
  const std::string keyPath = "Software\\Classes\\" + scheme;
  wchar_t executable[kPathBufferUnits] = {};
  const DWORD length = GetModuleFileNameW(nullptr, executable, kPathBufferUnits);
  // A length equal to the buffer size means the path was cut off, so paths of MAX_PATH or more are
  // refused.
  if (length == 0 || length >= kPathBufferUnits) {
    const DWORD error = GetLastError();
    logger().logf(PLSDKLogLevel::ERROR, kUrlSchemaTag,
                  "Failed to get executable path for URL scheme registration. winerr={} ({})", error,
                  formatWindowsError(error));
    return;
  }
  // Gives "<exe path>" "%1"; the quotes keep spaces in the path and in the link together, and the
  // system puts the link in place of %1.
  const std::wstring command = L"\"" + std::wstring(executable, length) + L"\" \"%1\"";
  HKEY key = nullptr;
  // Under HKEY_CURRENT_USER, so the registration needs no machine-wide rights and applies to this
  // user only.
  LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, widen(keyPath).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_WRITE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS || key == nullptr) {
    logger().logf(PLSDKLogLevel::ERROR, kUrlSchemaTag,
                  "Failed to create/open registry key HKCU\\{} for URL scheme '{}'. winerr={} ({})", keyPath, scheme,
                  status, formatWindowsError(static_cast<unsigned long>(status)));
    return;
  }
  status = setString(key, L"", L"URL:Pelmor SDK Protocol");
  if (status != ERROR_SUCCESS) {
    logger().logf(PLSDKLogLevel::ERROR, kUrlSchemaTag,
                  "Failed to set default value for URL scheme registry key. winerr={} ({})", status,
                  formatWindowsError(static_cast<unsigned long>(status)));
    RegCloseKey(key);
    return;
  }
  // An empty "URL Protocol" value is what marks the key as a URL protocol handler.
  status = setString(key, L"URL Protocol", L"");
  if (status != ERROR_SUCCESS) {
    logger().logf(PLSDKLogLevel::ERROR, kUrlSchemaTag,
                  "Failed to set 'URL Protocol' value for scheme '{}'. winerr={} ({})", scheme, status,
                  formatWindowsError(static_cast<unsigned long>(status)));
    RegCloseKey(key);
    return;
  }
  HKEY commandKey = nullptr;
  status = RegCreateKeyExW(key, L"shell\\open\\command", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                           &commandKey, nullptr);
  if (status != ERROR_SUCCESS || commandKey == nullptr) {
    logger().logf(PLSDKLogLevel::ERROR, kUrlSchemaTag,
                  "Failed to create/open registry key shell\\open\\command for scheme '{}'. winerr={} ({})", scheme,
                  status, formatWindowsError(static_cast<unsigned long>(status)));
    // Each early return closes every key opened so far.
    RegCloseKey(key);
    return;
  }
  status = setString(commandKey, L"", command);
  if (status != ERROR_SUCCESS) {
    logger().logf(PLSDKLogLevel::ERROR, kUrlSchemaTag,
                  "Failed to set command for scheme '{}'. winerr={} ({}) command='{}'", scheme, status,
                  formatWindowsError(static_cast<unsigned long>(status)), toUtf8(command));
    RegCloseKey(commandKey);
    RegCloseKey(key);
    return;
  }
  RegCloseKey(commandKey);
  RegCloseKey(key);
  logger().logf(PLSDKLogLevel::INFO, kUrlSchemaTag, "URL scheme '{}' registered on Windows under HKCU\\{}", scheme,
                keyPath);
}

bool PLSDKUrlSchema::parseUrl(const std::string& url, PLSDKParsedUrl& parts) {
  const size_t separator = url.find("://");
  if (separator == std::string::npos || separator == 0) return false;
  parts = PLSDKParsedUrl{};
  parts.scheme = url.substr(0, separator);
  const size_t start = separator + 3;
  const size_t hash = url.find('#', start);
  const size_t question = url.find('?', start);
  // The authority ends at the first '#' or '?', or at the end of the URL.
  const size_t authorityEnd = std::min({hash, question, url.size()});
  const std::string authority = url.substr(start, authorityEnd - start);
  const size_t slash = authority.find('/');
  parts.host = authority.substr(0, slash);
  parts.path = slash == std::string::npos ? std::string() : authority.substr(slash);
  if (question != std::string::npos) {
    const size_t queryEnd = hash != std::string::npos && hash > question ? hash : url.size();
    parts.query = url.substr(question + 1, queryEnd - question - 1);
  }
  if (hash != std::string::npos) parts.fragment = url.substr(hash + 1);
  return true;
}

// getline drops a trailing empty piece but keeps inner ones: "a&&b&" gives "a", "", "b", and ""
// gives nothing.
std::vector<std::string> PLSDKUrlSchema::splitString(const std::string& text, char delimiter) {
  std::vector<std::string> pieces;
  std::istringstream stream(text);
  for (std::string piece; std::getline(stream, piece, delimiter);) pieces.push_back(piece);
  return pieces;
}

// Clears all three outputs first. Only values are URL-decoded, keys are not. "a=1&a=2&b" gives
// allValues a:[1,2] and b:[""], and lastValues a=2, b="". A piece like "=v" adds a warning and is
// skipped.
void PLSDKUrlSchema::parseQuery(const std::string& query, std::map<std::string, std::string>& lastValues,
                                std::map<std::string, std::vector<std::string>>& allValues,
                                std::vector<std::string>& warnings) {
  lastValues.clear();
  allValues.clear();
  warnings.clear();
  if (query.empty()) return;
  for (const std::string& piece : splitString(query, '&')) {
    if (piece.empty()) continue;
    const size_t equals = piece.find('=');
    const std::string key = piece.substr(0, equals);
    if (key.empty()) {
      warnings.push_back("Empty query key");
      continue;
    }
    const std::string value =
        equals == std::string::npos ? std::string() : PLSDKUtils::urlDecode(piece.substr(equals + 1));
    allValues[key].push_back(value);
    lastValues[key] = value;
  }
}

void PLSDKUrlSchema::handleCallback(const std::string& url) {
  // Only the masked text is logged, here and in every later message.
  const std::string shown = maskUrlSecrets(url);
  logger().logf(PLSDKLogLevel::INFO, kUrlSchemaTag, "Received URL callback: {}", shown);
  PLSDKParsedUrl parts;
  if (!parseUrl(url, parts)) {
    logger().logf(PLSDKLogLevel::ERROR, kUrlSchemaTag,
                  "Invalid callback URL format: expected '<scheme>://...'. url='{}'", shown);
    return;
  }
  const std::string expected = Settings::Interface::kUrlScheme;
  if (parts.scheme != expected) {
    logger().logf(PLSDKLogLevel::ERROR, kUrlSchemaTag,
                  "Invalid callback URL scheme. expected='{}' actual='{}' url='{}'", expected, parts.scheme, shown);
    return;
  }
  if (parts.host.empty()) {
    logger().logf(PLSDKLogLevel::ERROR, kUrlSchemaTag, "Invalid callback URL: missing host/authority. url='{}'", shown);
    return;
  }
  std::map<std::string, std::string> lastValues;
  std::map<std::string, std::vector<std::string>> allValues;
  std::vector<std::string> warnings;
  parseQuery(parts.query, lastValues, allValues, warnings);
  for (const std::string& warning : warnings) {
    logger().logf(PLSDKLogLevel::WARN, kUrlSchemaTag, "Query parse warning: {} url='{}'", warning, shown);
  }
  std::string type;
  const auto typeValue = lastValues.find("type");
  // An explicit non-empty type wins over host and path. The auth manager's return link
  // "<scheme>://login?type=login" has host "login" and takes "login" from its type parameter.
  if (typeValue != lastValues.end() && !typeValue->second.empty()) {
    type = typeValue->second;
  } else if (parts.host == "auth" && parts.path == "/login") {
    type = "login";
  } else if (parts.host == "auth" && parts.path == "/register") {
    type = "register";
  } else if (parts.host == "payment") {
    type = "payment";
  }
  if (type.empty()) {
    logger().logf(PLSDKLogLevel::ERROR, kUrlSchemaTag,
                  "Invalid callback URL: missing/unknown type. host='{}' path='{}' url='{}'", parts.host, parts.path,
                  shown);
    return;
  }
  for (const auto& [key, values] : allValues) {
    if (values.size() > 1) {
      logger().logf(PLSDKLogLevel::WARN, kUrlSchemaTag,
                    "Duplicate query key '{}' occurred {} times; last value is used.", key, values.size());
    }
  }
  const auto errorValue = lastValues.find("error");
  const std::string error = errorValue == lastValues.end() ? std::string() : errorValue->second;
  // type and error are taken out, so handlers receive only the remaining parameters.
  lastValues.erase("type");
  lastValues.erase("error");
  dispatchCallback(type, lastValues, error);
}

// Any type other than login, register or payment is only logged. Payment parameters are passed on
// as a JSON object of string values.
void PLSDKUrlSchema::dispatchCallback(const std::string& type, const std::map<std::string, std::string>& params,
                                      const std::string& error) {
  logger().logf(PLSDKLogLevel::INFO, kUrlSchemaTag, "Delegating URL schema callback for type '{}'", type);
  if (type == "login" || type == "register") {
    logger().logf(PLSDKLogLevel::INFO, kUrlSchemaTag, "Delegating to AuthManager for login/register type.");
    PLSDKAuthManager::getInstance().onUrlSchemaCallback(type, params, error);
  } else if (type == "payment") {
    logger().logf(PLSDKLogLevel::INFO, kUrlSchemaTag, "Delegating to PaymentManager for payment type.");
    nlohmann::json data = nlohmann::json::object();
    for (const auto& [key, value] : params) data[key] = value;
    PLSDKPaymentManager::getInstance().onUrlSchemaCallback(type, data, error);
  } else {
    logger().logf(PLSDKLogLevel::WARN, kUrlSchemaTag, "Unhandled URL schema type: {}", type);
  }
}

}  // namespace PelmorSDKPC
