/*
 * Keeps the signed-in user's info and access token in one process-wide object guarded by mutex_,
 * and persists them to a session file in the SDK data folder. save turns both into JSON, XORs the
 * text with the session key, makes the folder private and writes the file atomically. load
 * reverses these steps, checks the token and, on any failure, empties the in-memory state and
 * deletes the file. The setters change only memory, so callers call save after them to persist.
 */
#include "sdk/core/session/plsdk_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "masking/parser_message.h"
#include "sdk/base/files/plsdk_atomic_file.h"
#include "sdk/base/http/plsdk_header_text.h"
#include "sdk/base/json/plsdk_bounded_json.h"
#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/settings/plsdk_settings.h"
#include "sdk/base/utils/plsdk_utils.h"
#include "session/private_folder.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kSessionTag = "PLSDKSession";

// "/a/b" gives "/a", "/file" keeps the root "/", and a bare "file" gives "", which makes save skip
// the folder step.
std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

nlohmann::json userInfoJson(const PLSDKUserInfo& user) {
  return {{"userID", user.userID}, {"userName", user.userName}, {"email", user.email},
          {"phone", user.phone},   {"vip", user.vip},           {"accessToken", user.accessToken}};
}

// at() and get<std::string>() throw when a key is missing or not a string; load catches that and
// discards the file.
PLSDKUserInfo userInfoFrom(const nlohmann::json& json) {
  PLSDKUserInfo user;
  user.userID = json.at("userID").get<std::string>();
  user.userName = json.at("userName").get<std::string>();
  user.email = json.at("email").get<std::string>();
  user.phone = json.at("phone").get<std::string>();
  user.vip = json.at("vip").get<std::string>();
  user.accessToken = json.at("accessToken").get<std::string>();
  return user;
}

}  // namespace

// Allocated once and never deleted.
PLSDKSession& PLSDKSession::getInstance() {
  // Never destroyed: request threads that outlive the host's last call still reach it.
  static PLSDKSession* instance = new PLSDKSession();
  return *instance;
}

PLSDKSession::PLSDKSession() {
  logger().logf(PLSDKLogLevel::INFO, kSessionTag, "PLSDKSession instance created.");
  PLSDKUtils::getSdkDataDirectory();
}

// With no data folder the bare file name is used, relative to the working directory. A separator
// is added only when the folder lacks one, so "dir/" and "dir" both give "dir/" plus the name.
std::string PLSDKSession::getSessionFilePath() {
  const std::string folder = PLSDKUtils::getSdkDataDirectory();
  if (folder.empty()) return Settings::Session::kFileName;
  const std::string path =
      folder + (folder.back() == '/' || folder.back() == '\\' ? "" : "/") + Settings::Session::kFileName;
  logger().logf(PLSDKLogLevel::INFO, kSessionTag, "Session file path: {}", path);
  return path;
}

// XOR with the key repeated is its own inverse, so save and load share this function. The output
// is as long as the input, and byte i uses key[i % key.size()]: with a 4-byte key, byte 5 uses
// key[1].
std::string PLSDKSession::encryptDecrypt(const std::string& data) {
  const std::string key = Settings::Session::encryptionKey();
  logger().logf(PLSDKLogLevel::INFO, kSessionTag, "Encrypt/Decrypt using key length: {}", key.size());
  std::string out(data.size(), '\0');
  for (size_t i = 0; i < data.size(); ++i) out[i] = static_cast<char>(data[i] ^ key[i % key.size()]);
  return out;
}

// Holds mutex_ throughout; the helpers it calls do not take it, so nothing locks twice. Returns
// false when the folder cannot be made private or the write fails.
bool PLSDKSession::save() {
  std::lock_guard<std::mutex> lock(mutex_);
  try {
    // The token appears twice, inside userInfo and at the top level; load takes accessToken_ from
    // the top-level one.
    const nlohmann::json json = {{"userInfo", userInfoJson(userInfo_)}, {"accessToken", accessToken_}};
    const std::string text = json.dump();
    logger().logf(PLSDKLogLevel::INFO, kSessionTag, "Saving session data size: {}", text.size());
    const std::string scrambled = encryptDecrypt(text);
    logger().logf(PLSDKLogLevel::INFO, kSessionTag, "Encrypted data size: {}", scrambled.size());
    const std::string path = getSessionFilePath();
    const std::string folder = folderOf(path);
    // A folder error skips the write and is reported like a write error.
    std::string error = folder.empty() ? std::string() : makePrivateFolder(folder);
    if (error.empty()) error = writeFileAtomically(path, scrambled);
    if (!error.empty()) {
      logger().logf(PLSDKLogLevel::ERROR, kSessionTag, "Failed to open session file for writing.");
      logger().logf(PLSDKLogLevel::ERROR, kSessionTag, "Session file error: {}", error);
      return false;
    }
    logger().logf(PLSDKLogLevel::INFO, kSessionTag, "Session saved successfully.");
    return true;
  } catch (const std::exception& e) {
    logger().logf(PLSDKLogLevel::ERROR, kSessionTag, "Error saving session: {}", withoutReadText(e.what()));
  } catch (...) {
    logger().logf(PLSDKLogLevel::ERROR, kSessionTag, "Unknown error saving session.");
  }
  return false;
}

// A missing file returns false and leaves the state and the file alone. A file that cannot be
// unscrambled, parsed or checked falls through to emptyLocked and is deleted. A valid file with an
// empty token loads but returns false.
bool PLSDKSession::load() {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string path = getSessionFilePath();
  try {
    logger().logf(PLSDKLogLevel::INFO, kSessionTag, "Attempting to load session from: {}", path);
    const std::optional<std::string> scrambled = readWholeFile(path);
    if (!scrambled) {
      logger().logf(PLSDKLogLevel::INFO, kSessionTag, "Session file not found.");
      return false;
    }
    logger().logf(PLSDKLogLevel::INFO, kSessionTag, "Read {} bytes from session file.", scrambled->size());
    const std::string text = encryptDecrypt(*scrambled);
    logger().logf(PLSDKLogLevel::INFO, kSessionTag, "Decrypted data size: {}", text.size());
    const nlohmann::json json = parseBoundedJson(text);
    PLSDKUserInfo user = userInfoFrom(json.at("userInfo"));
    std::string token = json.at("accessToken").get<std::string>();
    // It goes into the Authorization header of every request.
    if (!fitsInHeaderLine(token)) throw std::runtime_error("the access token holds CR, LF or NUL");
    // Assigned only after every check has passed, so a bad file never replaces part of the state.
    userInfo_ = std::move(user);
    accessToken_ = std::move(token);
    logger().logf(PLSDKLogLevel::INFO, kSessionTag, "Session loaded successfully. User ID: {}", userInfo_.userID);
    return !accessToken_.empty();
  } catch (const std::exception& e) {
    logger().logf(PLSDKLogLevel::ERROR, kSessionTag, "Error loading session: {}", withoutReadText(e.what()));
  } catch (...) {
    logger().logf(PLSDKLogLevel::ERROR, kSessionTag, "Unknown error loading session.");
  }
  // mutex_ is still held here, as emptyLocked requires.
  emptyLocked();
  ::unlink(path.c_str());
  return false;
}

// Unlike a failed load, this also removes the file; a failed unlink is only logged.
void PLSDKSession::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  logger().logf(PLSDKLogLevel::INFO, kSessionTag, "Clearing session data.");
  userInfo_ = PLSDKUserInfo{};
  accessToken_.clear();
  const std::string path = getSessionFilePath();
  if (::unlink(path.c_str()) != 0) {
    logger().logf(PLSDKLogLevel::WARN, kSessionTag, "Session file delete failed or not found: {}", path);
  } else {
    logger().logf(PLSDKLogLevel::INFO, kSessionTag, "Session file deleted successfully.");
  }
  gameAccountIds_.clear();
  logger().logf(PLSDKLogLevel::INFO, kSessionTag, "Game account IDs cleared.");
}

bool PLSDKSession::isLoggedIn() {
  std::lock_guard<std::mutex> lock(mutex_);
  const bool loggedIn = !accessToken_.empty();
  logger().logf(PLSDKLogLevel::INFO, kSessionTag, "Is user logged in: {}", loggedIn);
  return loggedIn;
}

std::string PLSDKSession::getAccessToken() {
  std::lock_guard<std::mutex> lock(mutex_);
  logger().logf(PLSDKLogLevel::INFO, kSessionTag, "Retrieving access token (length: {}).", accessToken_.size());
  return accessToken_;
}

PLSDKUserInfo PLSDKSession::getUserInfo() {
  std::lock_guard<std::mutex> lock(mutex_);
  logger().logf(PLSDKLogLevel::INFO, kSessionTag, "Retrieving user info for user ID: {}", userInfo_.userID);
  return userInfo_;
}

// Does not write the file; a later save must persist the token.
void PLSDKSession::setAccessToken(const std::string& token) {
  std::lock_guard<std::mutex> lock(mutex_);
  accessToken_ = token;
  logger().logf(PLSDKLogLevel::INFO, kSessionTag, "Access token set (length: {}).", accessToken_.size());
}

void PLSDKSession::setUserInfo(const PLSDKUserInfo& userInfo) {
  std::lock_guard<std::mutex> lock(mutex_);
  userInfo_ = userInfo;
  logger().logf(PLSDKLogLevel::INFO, kSessionTag, "User info set for user ID: {}", userInfo_.userID);
}

// Requires the caller to hold mutex_. Clears the same fields as clear but leaves the file to the
// caller.
void PLSDKSession::emptyLocked() {
  userInfo_ = PLSDKUserInfo{};
  accessToken_.clear();
  gameAccountIds_.clear();
}

}  // namespace PelmorSDKPC
