// The manager's calls into the components it drives, one function per call, so the manager's
// own file holds its sequencing and gating only.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "pelmorsdkpc/plsdk_types.h"
#include "sdk/base/config/plsdk_config.h"

namespace PelmorSDKPC::ManagerSeams {

// Initialisation, in the order the init thread runs them.
void initGameService(const PLSDKConfig& config);      // PLSDKGameServiceManager::init
void initIdentityService(const PLSDKConfig& config);  // PLSDKIdServiceManager::init
void initPayment(const PLSDKConfig& config);          // PLSDKPaymentManager::init
void initSignIn(const PLSDKConfig& config);           // PLSDKAuthManager::init
void registerUrlScheme();                             // PLSDKUrlSchema::init
void loadSession();                                   // PLSDKSession::load
void initTracking(const PLSDKConfig& config);         // PLSDKTrackerManager::init
void trackLaunch();                                   // trackAppLaunched, then trackFirstLaunched

// Operations.
bool isSignedIn();                                            // PLSDKSession::isLoggedIn
void fetchUserBasicInfo(const PLSDKLoginCallback& callback);  // PLSDKIdServiceManager::getUserBasicInfo
void startWebSignIn(const PLSDKLoginCallback& callback);      // PLSDKAuthManager::startWebAuthFlow
void loginGame(const std::string& appKey, const PLSDKGameLoginCallback& callback);  // PLSDKGameManager
void signOut();                                                                     // PLSDKAuthManager::logout
void clearTrackedUser();                         // PLSDKTrackerManager::setUserID("")
void handleCallbackUrl(const std::string& url);  // PLSDKUrlSchema::handleCallback
void initiatePayment(const std::string& serverId, const std::string& characterId);  // PLSDKPaymentManager
void trackEvent(const std::string& name, const nlohmann::json& params);             // PLSDKTrackerManager

// Shutdown, in order.
void stopTracking();          // PLSDKTrackerManager::shutdown
void stopGameRequests();      // PLSDKGameServiceManager::stopRequests
void stopIdentityRequests();  // PLSDKIdServiceManager::stopRequests
void stopSignIn();            // PLSDKAuthManager::shutdown

}  // namespace PelmorSDKPC::ManagerSeams
