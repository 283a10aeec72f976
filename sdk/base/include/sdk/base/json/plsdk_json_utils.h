// Single fields out of the services' JSON replies, without throwing: a missing or mistyped field
// becomes an empty value and a WARN line.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace PelmorSDKPC {

class PLSDKJsonUtils {
 public:
  // The member when it is an object, else {}.
  static nlohmann::json getObject(const nlohmann::json& json, const std::string& key);
  // The member as text when it is a string, number, boolean or null (null: ""), else "".
  static std::string getString(const nlohmann::json& json, const std::string& key);
};

}  // namespace PelmorSDKPC
