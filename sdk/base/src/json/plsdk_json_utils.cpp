/*
 * Reads typed members from parsed JSON objects without throwing on a missing key or a wrong type:
 * each getter returns an empty object or string instead and logs a warning. getString also turns
 * scalars into text, printing integers whole and floats through trimmedFloat.
 */
#include "sdk/base/json/plsdk_json_utils.h"

#include <cstdio>

#include "sdk/base/log/plsdk_logger.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kJsonUtilsTag = "PLSDKJsonUtils";

// "%f", then trailing zeros and a trailing point dropped: 2.0 gives "2", 0.1234567 "0.123457".
std::string trimmedFloat(double value) {
  // The first call only measures; the second writes into a buffer one byte longer for the
  // terminator, which resize then drops.
  int length = std::snprintf(nullptr, 0, "%f", value);
  if (length <= 0) return "";
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%f", value);
  text.resize(static_cast<size_t>(length));
  if (text.find('.') == std::string::npos) return text;  // inf, nan
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

nlohmann::json PLSDKJsonUtils::getObject(const nlohmann::json& json, const std::string& key) {
  auto* logger = PLSDKLogger::getInstance();
  // A non-object input is reported as a missing key.
  if (!json.is_object() || !json.contains(key)) {
    logger->logf(PLSDKLogLevel::WARN, kJsonUtilsTag, "Key '{}' not found in JSON. Returning empty object.", key);
    return nlohmann::json::object();
  }
  const nlohmann::json& member = json.at(key);
  // The member is returned by copy.
  if (member.is_object()) return member;
  logger->logf(PLSDKLogLevel::WARN, kJsonUtilsTag, "Value for key '{}' is not an object. Returning empty object.", key);
  return nlohmann::json::object();
}

std::string PLSDKJsonUtils::getString(const nlohmann::json& json, const std::string& key) {
  auto* logger = PLSDKLogger::getInstance();
  if (!json.is_object() || !json.contains(key)) {
    logger->logf(PLSDKLogLevel::WARN, kJsonUtilsTag, "Key '{}' not found in JSON. Returning empty string.", key);
    return "";
  }
  const nlohmann::json& member = json.at(key);
  switch (member.type()) {
    // An explicit null gives "" without a warning, unlike a missing key.
    case nlohmann::json::value_t::null:
      return "";
    case nlohmann::json::value_t::string:
      return member.get<std::string>();
    case nlohmann::json::value_t::boolean:
      return member.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
      return std::to_string(member.get<nlohmann::json::number_integer_t>());
    // A separate case so an unsigned value above the signed 64-bit range, such as
    // 18446744073709551615, prints whole.
    case nlohmann::json::value_t::number_unsigned:
      return std::to_string(member.get<nlohmann::json::number_unsigned_t>());
    case nlohmann::json::value_t::number_float:
      return trimmedFloat(member.get<double>());
    // Arrays, objects and binary values end here.
    default:
      logger->logf(PLSDKLogLevel::WARN, kJsonUtilsTag,
                   "Value for key '{}' is not a string, number, boolean, or null. Returning empty string.", key);
      return "";
  }
}

}  // namespace PelmorSDKPC
