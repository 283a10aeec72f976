#include "manager/manager_seams.h"

#include "sdk/base/log/plsdk_logger.h"

namespace PelmorSDKPC::ManagerSeams {
namespace {

void notWired(const char* call) {
  PLSDKLogger::getInstance()->logf(PLSDKLogLevel::WARN, "PLSDKSdkManager", "Not in this build yet: {}", call);
}

}  // namespace

void initGameService(const PLSDKConfig&) { notWired("PLSDKGameServiceManager::init"); }
void initIdentityService(const PLSDKConfig&) { notWired("PLSDKIdServiceManager::init"); }
void initPayment(const PLSDKConfig&) { notWired("PLSDKPaymentManager::init"); }
void initSignIn(const PLSDKConfig&) { notWired("PLSDKAuthManager::init"); }
void registerUrlScheme() { notWired("PLSDKUrlSchema::init"); }
void loadSession() { notWired("PLSDKSession::load"); }
void initTracking(const PLSDKConfig&) { notWired("PLSDKTrackerManager::init"); }
void trackLaunch() { notWired("PLSDKTrackerManager::trackAppLaunched"); }

bool isSignedIn() { return false; }
void fetchUserBasicInfo(const PLSDKLoginCallback&) { notWired("PLSDKIdServiceManager::getUserBasicInfo"); }
void startWebSignIn(const PLSDKLoginCallback&) { notWired("PLSDKAuthManager::startWebAuthFlow"); }
void loginGame(const std::string&, const PLSDKGameLoginCallback&) { notWired("PLSDKGameManager::loginGame"); }
void signOut() { notWired("PLSDKAuthManager::logout"); }
void clearTrackedUser() { notWired("PLSDKTrackerManager::setUserID"); }
void handleCallbackUrl(const std::string&) { notWired("PLSDKUrlSchema::handleCallback"); }
void initiatePayment(const std::string&, const std::string&) { notWired("PLSDKPaymentManager::initiatePayment"); }
void trackEvent(const std::string&, const nlohmann::json&) { notWired("PLSDKTrackerManager::trackEvent"); }

void stopTracking() { notWired("PLSDKTrackerManager::shutdown"); }
void stopSignIn() { notWired("PLSDKAuthManager::shutdown"); }

}  // namespace PelmorSDKPC::ManagerSeams
