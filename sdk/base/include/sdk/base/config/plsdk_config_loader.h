// Reads pelmor-service.json: a strict JSON object checked against a fixed schema, with the
// built-in defaults (sdk/base/settings) and the key aliases applied. Never throws and never
// fails outright: any fault is one ERROR line under "PLSDKConfigLoader" and the default record,
// whose empty id_app_key makes initialisation fail. Stateless; any thread.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "sdk/base/config/plsdk_config.h"

namespace PelmorSDKPC {

class PLSDKConfigLoader {
 public:
  static PLSDKConfig load(const std::string& path);

  // False with the first broken rule's text in error.
  static bool validateSchema(const nlohmann::json& root, std::string& error);
  static bool isAllowedRootKey(const std::string& key);
  // A relative path with a .pem/.crt/.cer extension, no ':' and no ".." component; normalized
  // has '/' separators and no leading "./".
  static bool validateCaBundlePath(const std::string& value, std::string& normalized, std::string& error);
  static bool hasForbiddenPathComponents(const std::string& path);
};

}  // namespace PelmorSDKPC
