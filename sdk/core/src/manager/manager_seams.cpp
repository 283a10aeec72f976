/*
 * Forwards each step of the SDK manager to the one component singleton that performs it, so the
 * manager's initialisation, operations and shutdown go through plain functions. None of these
 * functions holds state, checks a flag or catches anything: whatever a component throws reaches
 * the manager, and every ordering comes from the caller.
 */
#include "manager/manager_seams.h"

#include "sdk/core/payment/plsdk_payment_manager.h"
#include "sdk/core/services/plsdk_game_service_manager.h"
#include "sdk/core/services/plsdk_id_service_manager.h"
#include "sdk/core/session/plsdk_session.h"
#include "sdk/core/signin/plsdk_auth_manager.h"
#include "sdk/core/url_scheme/plsdk_url_schema.h"
#include "sdk/tracking/manager/plsdk_tracker_manager.h"

namespace PelmorSDKPC::ManagerSeams {

void initGameService(const PLSDKConfig& config) { PLSDKGameServiceManager::getInstance().init(config); }
// The identity service's getInstance hands back a pointer, unlike the other components here; per
// its header, that process-wide instance is never destroyed.
void initIdentityService(const PLSDKConfig& config) { PLSDKIdServiceManager::getInstance()->init(config); }
void initPayment(const PLSDKConfig& config) { PLSDKPaymentManager::getInstance().init(config); }
void initSignIn(const PLSDKConfig& config) { PLSDKAuthManager::getInstance().init(config); }
void registerUrlScheme() { PLSDKUrlSchema::getInstance().init(); }
// The bool from load is dropped. Whether a token was loaded is seen later only through isSignedIn,
// and load itself deletes a file it cannot decode.
void loadSession() { PLSDKSession::getInstance().load(); }
void initTracking(const PLSDKConfig& config) { PLSDKTrackerManager::getInstance().init(config); }
// Two separate tracker calls, always in this order, once per successful initialisation.
void trackLaunch() {
  PLSDKTrackerManager::getInstance().trackAppLaunched();
  PLSDKTrackerManager::getInstance().trackFirstLaunched();
}

bool isSignedIn() { return PLSDKSession::getInstance().isLoggedIn(); }
// The callback is passed on unchanged. The identity service calls it on one of its request
// threads, once, or never when stopRequests came first.
void fetchUserBasicInfo(const PLSDKLoginCallback& callback) {
  PLSDKIdServiceManager::getInstance()->getUserBasicInfo(callback);
}
void startWebSignIn(const PLSDKLoginCallback& callback) { PLSDKAuthManager::getInstance().startWebAuthFlow(callback); }
void loginGame(const std::string& appKey, const PLSDKGameLoginCallback& callback) {
  PLSDKGameManager::getInstance().loginGame(appKey, callback);
}
void signOut() { PLSDKAuthManager::getInstance().logout(); }
void clearTrackedUser() { PLSDKTrackerManager::getInstance().setUserID(""); }
void handleCallbackUrl(const std::string& url) { PLSDKUrlSchema::getInstance().handleCallback(url); }
void initiatePayment(const std::string& serverId, const std::string& characterId) {
  PLSDKPaymentManager::getInstance().initiatePayment(serverId, characterId);
}
void trackEvent(const std::string& name, const nlohmann::json& params) {
  PLSDKTrackerManager::getInstance().trackEvent(name, params);
}

void stopTracking() { PLSDKTrackerManager::getInstance().shutdown(); }
void stopGameRequests() { PLSDKGameServiceManager::getInstance().stopRequests(); }
void stopIdentityRequests() { PLSDKIdServiceManager::getInstance()->stopRequests(); }
void stopSignIn() { PLSDKAuthManager::getInstance().shutdown(); }

}  // namespace PelmorSDKPC::ManagerSeams
