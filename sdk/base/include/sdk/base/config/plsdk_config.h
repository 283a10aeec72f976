// The SDK's settings, loaded from pelmor-service.json and handed by const reference to every
// component's init. The default record (all strings empty) is what a failed load returns.
#pragma once

#include <string>

#include "sdk/base/config/plsdk_log_settings.h"

namespace PelmorSDKPC {

struct PLSDKConfig {
  std::string id_base_url;
  std::string id_app_key;
  std::string game_base_url;
  std::string web_auth_url;
  std::string web_payment_url;
  std::string appsflyer_dev_key;
  std::string appsflyer_app_id;
  std::string tls_ca_bundle_path;  // relative, '/'-separated; resolved against the configuration's folder
  PLSDKLogSettings logging;
};

}  // namespace PelmorSDKPC
