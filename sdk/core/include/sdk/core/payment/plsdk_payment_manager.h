// Opens the publisher's payment page for the signed-in player in the default browser, with the
// app key, the player's token and id, server, character, application version and OS as query
// parameters. The page must be https (http only to a loopback host, for local test services).
// The token is the user record's, or the session's when the record has none (a sign-in whose
// user-info request failed). A payment page's return link is only logged.
//
// Threads: init runs on the SDK's init thread, initiatePayment on the host's; both take the
// mutex, which is held while the session is asked (lock order: payment, then session).
#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "sdk/core/services/plsdk_service_protocol.h"

namespace PelmorSDKPC {

class PLSDKPaymentManager : public PLSDKServiceProtocol {
 public:
  static PLSDKPaymentManager& getInstance();

  ~PLSDKPaymentManager() override;
  void init(const PLSDKConfig& config) override;
  void initiatePayment(const std::string& serverId, const std::string& characterId);
  void onUrlSchemaCallback(const std::string& type, const nlohmann::json& data, const std::string& error);

  // True for https, and for http to 127.0.0.1, ::1 or localhost.
  static bool isAllowedPaymentUrl(const std::string& url);

 private:
  PLSDKPaymentManager();

  // The page URL, or empty; called with the mutex held.
  std::string buildPaymentUrl(const std::string& serverId, const std::string& characterId);

  std::mutex mutex_;
  std::string webPaymentUrl_;
  std::string appKey_;
  std::string appVersion_;
  bool initialized_ = false;
};

}  // namespace PelmorSDKPC
