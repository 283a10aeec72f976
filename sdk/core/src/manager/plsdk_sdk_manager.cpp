/*
 * Runs the SDK's life cycle for the host. init resolves the config path on the caller's thread and
 * starts one init thread, which loads the config, brings up each component in a fixed order
 * through ManagerSeams and reports through the host's callback. Every public operation checks the
 * atomic initialized flag before it delegates. shutdown first waits for a running initialisation,
 * then stops the components. One mutex guards configPath, config, loginCallback, initThread and
 * initRunning, and no host callback is called while it is held.
 */
#include "sdk/core/manager/plsdk_sdk_manager.h"

#include <curl/curl.h>

#include <exception>
#include <fstream>
#include <utility>

#include "manager/manager_seams.h"
#include "sdk/base/config/plsdk_config_loader.h"
#include "sdk/base/files/plsdk_paths.h"
#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/log/plsdk_secret_mask.h"
#include "sdk/base/utils/plsdk_utils.h"
#include "services/failed_result.h"

namespace PelmorSDKPC {
namespace {

const char* const kSdkManagerTag = "PLSDKSdkManager";
const char* const kConfigMissing = "Failed to load config or id_app_key is missing";
const char* const kInitSucceeded = "PLSDK initialized successfully";
const char* const kAlreadyInitialized = "SDK already initialized";

// Joins with exactly one separator. ("C:/Game", "cfg.json") and ("C:/Game/", "cfg.json") both give
// "C:/Game/cfg.json", and an empty side returns the other unchanged.
std::string join(const std::string& base, const std::string& path) {
  if (base.empty()) return path;
  if (path.empty()) return base;
  return base.back() == '/' || base.back() == '\\' ? base + path : base + "/" + path;
}

// A file that exists but cannot be opened for reading counts as absent here.
bool fileExists(const std::string& path) { return std::ifstream(path, std::ios::binary).is_open(); }

// The host's init callback, called once; whatever it throws is logged, not answered again.
void deliver(const PLSDKInitCallback& callback, bool success, const std::string& message) {
  if (!callback) return;
  // Catching here keeps a host exception from leaving the init thread, where it would end the
  // process through std::terminate, and from reaching the caller of init.
  try {
    callback(success, message);
  } catch (const std::exception& e) {
    logger().logf(PLSDKLogLevel::ERROR, kSdkManagerTag, "Init callback threw: {}", e.what());
  } catch (...) {
    logger().logf(PLSDKLogLevel::ERROR, kSdkManagerTag, "Init callback threw: unknown");
  }
}

}  // namespace

PLSDKSdkManager* PLSDKSdkManager::getInstance() {
  static PLSDKSdkManager* instance = new PLSDKSdkManager();  // never destroyed: callbacks may outlive exit
  return instance;
}

PLSDKSdkManager::PLSDKSdkManager() {
  logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag, "PLSDKSdkManager instance created.");
  // This runs once per process, since the instance is created only once.
  curl_global_init(CURL_GLOBAL_ALL);
  logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag, "cURL global initialized for REST API.");
}

std::string PLSDKSdkManager::resolveConfigPath(const std::string& path, const std::string& executableFolder) {
  // An empty or absolute path, or an unknown executable folder, leaves the path as it is. With
  // folder "C:/Game" and "service/config.json", the first try is "C:/Game/service/config.json". If
  // that is missing, "C:/Game/config.json" is tried, since the 8-character prefix is stripped. If
  // both are missing, the first try is returned.
  if (path.empty() || isAbsolutePath(path) || executableFolder.empty()) return path;
  const std::string first = join(executableFolder, path);
  if (fileExists(first)) return first;
  for (const char* prefix : {"service/", "service\\"}) {
    if (path.compare(0, 8, prefix) == 0) {
      const std::string second = join(executableFolder, path.substr(8));
      return fileExists(second) ? second : first;
    }
  }
  return first;
}

void PLSDKSdkManager::init(const std::string& path, const PLSDKInitCallback& callback) {
  // A second init after a successful one answers at once, on the caller's thread, with success and
  // no new load.
  if (initialized.load()) {
    logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag, kAlreadyInitialized);
    deliver(callback, true, kAlreadyInitialized);
    return;
  }
  const std::string resolved = resolveConfigPath(path, PLSDKUtils::getExecutableDirectory());
  std::unique_lock<std::mutex> lock(mutex);
  // A call while another initialisation runs fails at once on the caller's thread; the running one
  // still reports to its own callback.
  if (initRunning) {
    lock.unlock();
    logger().logf(PLSDKLogLevel::WARN, kSdkManagerTag, kInitInProgress);
    deliver(callback, false, kInitInProgress);
    return;
  }
  // The previous initialisation has finished (it cleared initRunning as its last step).
  if (initThread.joinable()) initThread.join();
  configPath = resolved;
  initRunning = true;
  try {
    // The callback is copied into the thread, so the host's object need not outlive this call.
    initThread = std::thread([this, callback] { runInit(callback); });
  } catch (...) {
    // Cleared so that a later init may try again instead of being refused as in progress.
    initRunning = false;
    throw;  // the thread could not start: no callback
  }
}

void PLSDKSdkManager::runInit(const PLSDKInitCallback& callback) {
  bool succeeded = false;
  std::string message;
  try {
    // Default settings first, so the lines written while the config loads are logged before the
    // config's own logging settings take over.
    logger().configure(PLSDKLogSettings{});
    const std::string path = getConfigPath();
    logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag, "Initializing PLSDK...");
    logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag, "Loading config from: {}", path);
    const PLSDKConfig loaded = PLSDKConfigLoader::load(path);
    {
      std::lock_guard<std::mutex> lock(mutex);
      config = loaded;
    }
    logger().configure(loaded.logging);
    logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag, "SDK Version: {} ({})", sdkVersion, buildNumber);
    logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag,
                  "Config:\n  id_base_url = {}\n  id_app_key = {}\n  game_base_url = {}\n  web_auth_url = {}\n"
                  "  web_payment_url = {}\n  appsflyer_dev_key = {}\n  appsflyer_app_id = {}",
                  loaded.id_base_url, maskSecret(loaded.id_app_key), loaded.game_base_url, loaded.web_auth_url,
                  loaded.web_payment_url, maskSecret(loaded.appsflyer_dev_key), loaded.appsflyer_app_id);
    // Without an app key no component is initialised and initialized stays false, so a later init
    // loads the config again.
    if (loaded.id_app_key.empty()) {
      logger().logf(PLSDKLogLevel::ERROR, kSdkManagerTag, kConfigMissing);
      message = kConfigMissing;
    } else {
      ManagerSeams::initGameService(loaded);
      ManagerSeams::initIdentityService(loaded);
      ManagerSeams::initPayment(loaded);
      ManagerSeams::initSignIn(loaded);
      ManagerSeams::registerUrlScheme();
      ManagerSeams::loadSession();
      ManagerSeams::initTracking(loaded);
      ManagerSeams::trackLaunch();
      // Set only after every step has returned. Operations are refused until all components are
      // up, and a step that throws leaves the flag false with the earlier components already
      // initialised.
      initialized.store(true);
      logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag, kInitSucceeded);
      succeeded = true;
      message = kInitSucceeded;
    }
  } catch (const std::exception& e) {
    logger().logf(PLSDKLogLevel::ERROR, kSdkManagerTag, "Init exception: {}", e.what());
    message = std::string("Init exception: ") + e.what();
  } catch (...) {
    logger().logf(PLSDKLogLevel::ERROR, kSdkManagerTag, "Init exception: unknown");
    message = "Init exception: unknown";
  }
  deliver(callback, succeeded, message);
  // Cleared only after the callback returns, so an init called from inside a failed run's callback
  // is refused as in progress instead of joining the thread it runs on.
  std::lock_guard<std::mutex> lock(mutex);
  initRunning = false;
}

// The thread is moved out under the lock and joined outside it, because runInit takes the mutex
// for its last step and would otherwise wait forever. A call on the init thread itself, such as a
// shutdown from the init callback, returns without joining.
void PLSDKSdkManager::joinInitThread() {
  std::thread running;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!initThread.joinable() || initThread.get_id() == std::this_thread::get_id()) return;
    running = std::move(initThread);
  }
  running.join();
}

void PLSDKSdkManager::login() {
  // The callback is read once, for the refusal and for the web sign-in. For a session already
  // signed in, the lambda reads it again when the user record arrives on the request thread, so a
  // callback set meanwhile receives the result. With none set, results go nowhere.
  const PLSDKLoginCallback callback = getLoginCallback();
  if (!initialized.load()) {
    logger().logf(PLSDKLogLevel::ERROR, kSdkManagerTag, kNotInitialized);
    if (callback) callback(failure<PLSDKUserInfo>(kNotInitialized));
    return;
  }
  if (ManagerSeams::isSignedIn()) {
    logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag, "User already logged in. Retrieving basic info.");
    ManagerSeams::fetchUserBasicInfo([this](const PLSDKResult<PLSDKUserInfo>& result) {
      const PLSDKLoginCallback current = getLoginCallback();
      if (current) current(result);
    });
    return;
  }
  logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag, "User not logged in. Starting web authentication flow...");
  ManagerSeams::startWebSignIn(callback);
}

void PLSDKSdkManager::loginGame(const std::string& appKey, const PLSDKGameLoginCallback& callback) {
  if (!initialized.load()) {
    logger().logf(PLSDKLogLevel::ERROR, kSdkManagerTag, kNotInitialized);
    if (callback) callback(failure<PLSDKGameInfo>(kNotInitialized));
    return;
  }
  // Both refusals reach the host's callback at once on the caller's thread; an empty appKey is
  // refused further on, by PLSDKGameManager.
  if (!ManagerSeams::isSignedIn()) {
    logger().logf(PLSDKLogLevel::ERROR, kSdkManagerTag, "User not logged in. Cannot perform game login.");
    if (callback) callback(failure<PLSDKGameInfo>("User not logged in"));
    return;
  }
  ManagerSeams::loginGame(appKey, callback);
}

void PLSDKSdkManager::logout() {
  if (!initialized.load()) {
    logger().logf(PLSDKLogLevel::ERROR, kSdkManagerTag, kNotInitialized);
    return;
  }
  logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag, "Logging out...");
  ManagerSeams::signOut();
  ManagerSeams::clearTrackedUser();
  logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag, "Logged out successfully");
}

void PLSDKSdkManager::handleUrlCallback(const std::string& url) {
  // A return link that arrives before initialisation has finished is logged and dropped, not kept
  // for later.
  if (!initialized.load()) {
    logger().logf(PLSDKLogLevel::ERROR, kSdkManagerTag, kNotInitialized);
    return;
  }
  logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag, "Delegating URL callback to PLSDKUrlSchema: {}",
                maskUrlSecrets(url));
  ManagerSeams::handleCallbackUrl(url);
}

void PLSDKSdkManager::initiatePayment(const std::string& serverId, const std::string& characterId) {
  if (!initialized.load()) {
    logger().logf(PLSDKLogLevel::WARN, kSdkManagerTag, "SDK is not initialized. Payment initiation aborted.");
    return;
  }
  logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag, "Initiating payment for server: {}, character: {}", serverId,
                characterId);
  ManagerSeams::initiatePayment(serverId, characterId);
}

void PLSDKSdkManager::trackEvent(const std::string& name, const nlohmann::json& params) {
  if (!initialized.load()) {
    logger().logf(PLSDKLogLevel::ERROR, kSdkManagerTag, kNotInitialized);
    return;
  }
  logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag, "Tracking event: {}", name);
  ManagerSeams::trackEvent(name, params);
}

void PLSDKSdkManager::setLoginCallback(const PLSDKLoginCallback& callback) {
  logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag, "Setting login callback.");
  std::lock_guard<std::mutex> lock(mutex);
  loginCallback = callback;
}

void PLSDKSdkManager::setLogCallback(const PLSDKLogLineCallback& callback) { logger().setLogCallback(callback); }

void PLSDKSdkManager::shutdown() {
  joinInitThread();  // an initialisation still running ends first
  // exchange tests and clears the flag in one step. Of two concurrent shutdowns only one stops the
  // components, and every operation called after this point is refused as not initialised.
  if (!initialized.exchange(false)) {
    logger().logf(PLSDKLogLevel::ERROR, kSdkManagerTag, kNotInitialized);
    return;
  }
  logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag, "Shutting down PLSDK...");
  // The request services stay stopped until their next init, so a later init of the manager brings
  // them back.
  ManagerSeams::stopTracking();
  // No request's callback starts after these; the sign-in they would report to goes next.
  ManagerSeams::stopGameRequests();
  ManagerSeams::stopIdentityRequests();
  ManagerSeams::stopSignIn();
  logger().shutdown();
  logger().logf(PLSDKLogLevel::INFO, kSdkManagerTag, "PLSDK shut down successfully");
}

std::string PLSDKSdkManager::getConfigPath() const {
  std::lock_guard<std::mutex> lock(mutex);
  return configPath;
}

PLSDKConfig PLSDKSdkManager::getConfig() const {
  std::lock_guard<std::mutex> lock(mutex);
  return config;
}

// Returns a copy, so the caller invokes the callback with the mutex released.
PLSDKLoginCallback PLSDKSdkManager::getLoginCallback() const {
  std::lock_guard<std::mutex> lock(mutex);
  return loginCallback;
}

}  // namespace PelmorSDKPC
