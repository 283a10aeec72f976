/*
 * Masks secrets in headers and JSON bodies before they are logged. headersForLog masks header
 * values by name, while bodyForLog parses the body and has maskMembers walk the whole tree. Both
 * match names through lowered and isSecretName, so case is ignored.
 */
#include "masking/log_masking.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <nlohmann/json.hpp>

#include "sdk/base/json/plsdk_bounded_json.h"
#include "sdk/base/log/plsdk_secret_mask.h"

namespace PelmorSDKPC {
namespace {

std::string lowered(std::string text) {
  // The lambda takes unsigned char because passing a negative char value to std::tolower is
  // undefined behaviour.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool isSecretName(const std::string& name) {
  // Only whole names match after folding: "ACCESS_TOKEN" and "Token" are secret, but "user_token"
  // and "tokens" are not.
  static const std::array<const char*, 14> secrets{"code",        "nonce",         "state",    "token",  "access_token",
                                                   "accesstoken", "refresh_token", "id_token", "appkey", "app_key",
                                                   "dev_key",     "devkey",        "password", "secret"};
  const std::string folded = lowered(name);
  return std::any_of(secrets.begin(), secrets.end(), [&](const char* secret) { return folded == secret; });
}

void maskMembers(nlohmann::json& json) {
  if (json.is_object()) {
    for (auto& [name, value] : json.items()) {
      // A secret-named member that holds an object or array is not replaced but searched, so only
      // string leaves get masked; a secret-named number is left as it is.
      if (value.is_string() && isSecretName(name)) {
        value = maskSecret(value.get<std::string>());
      } else {
        maskMembers(value);
      }
    }
  } else if (json.is_array()) {
    for (auto& element : json) maskMembers(element);
  }
}

}  // namespace

std::string headersForLog(const std::map<std::string, std::string>& headers) {
  std::string text;
  for (const auto& [name, value] : headers) {
    std::string shown = value;
    if (lowered(name) == "authorization") {
      const size_t space = value.find(' ');
      // For "Bearer abc123" the space is at index 6, so "Bearer " stays and only "abc123" is
      // masked; a value without a space is masked whole.
      shown = space == std::string::npos ? maskSecret(value)
                                         : value.substr(0, space + 1) + maskSecret(value.substr(space + 1));
    } else if (isSecretName(name)) {
      shown = maskSecret(value);
    }
    text += name + ": " + shown + ", ";
  }
  return text;
}

std::string bodyForLog(const std::string& body) {
  nlohmann::json json;
  try {
    json = parseBoundedJson(body);
  } catch (const std::exception&) {
    return "(" + std::to_string(body.size()) + " bytes, not JSON)";
  }
  maskMembers(json);
  // The replace handler swaps invalid UTF-8 for a replacement character instead of throwing, so
  // logging a body cannot fail at this step.
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace PelmorSDKPC
