// The state file sdk_state.json in the SDK data directory: one JSON object, one member per entry.
#include <sys/stat.h>

#include <fstream>

#include "sdk/base/files/plsdk_atomic_file.h"
#include "sdk/base/json/plsdk_bounded_json.h"
#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/utils/plsdk_utils.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kStateFileTag = "PLSDKUtils";
constexpr const char* kFileName = "sdk_state.json";

std::string stateFilePath(const std::string& directory) {
  char last = directory.back();
  return directory + (last == '/' || last == '\\' ? "" : "/") + kFileName;
}

// What the file holds, as far as it could be read: a syntax error keeps the members read before
// it (a member whose value was cut holds as much of it as was read).
nlohmann::json readDocumentForUpdate(const std::string& path) {
  nlohmann::json document;
  std::ifstream file(path, std::ios::binary);
  if (!file) return document;
  try {
    parseBoundedJsonInto(file, document);
  } catch (const PLSDKJsonTooDeep& e) {
    // What was read of it is just as deep: start anew rather than keep it.
    logger().logf(PLSDKLogLevel::WARN, kStateFileTag, "SDK state file is corrupt ({}), starting a new one: {}",
                  e.what(), path);
    return nlohmann::json::object();
  } catch (const std::exception& e) {
    logger().logf(PLSDKLogLevel::ERROR, kStateFileTag, "Error loading SDK state file for update: {}", e.what());
  }
  return document;
}

}  // namespace

nlohmann::json PLSDKUtils::loadSdkValue(const std::string& key) {
  std::string directory = getSdkDataDirectory();
  if (directory.empty()) {
    logger().logf(PLSDKLogLevel::WARN, kStateFileTag, "getSdkDataDirectory() returned empty");
    return nullptr;
  }
  try {
    std::ifstream file(stateFilePath(directory), std::ios::binary);
    if (!file) {
      logger().logf(PLSDKLogLevel::INFO, kStateFileTag, "SDK state file not found, returning empty json for key: {}",
                    key);
      return nullptr;
    }
    const nlohmann::json document = parseBoundedJson(file, PLSDKJsonExtent::FirstValue);
    if (document.is_object() && document.contains(key)) {
      logger().logf(PLSDKLogLevel::INFO, kStateFileTag, "SDK value loaded successfully for key: {}", key);
      return document.at(key);
    }
    logger().logf(PLSDKLogLevel::WARN, kStateFileTag, "SDK state file missing key: {}", key);
  } catch (const std::exception& e) {
    logger().logf(PLSDKLogLevel::ERROR, kStateFileTag, "Error loading SDK value for key {}: {}", key, e.what());
  }
  return nullptr;
}

bool PLSDKUtils::saveSdkValue(const std::string& key, const nlohmann::json& value) {
  std::string directory = getSdkDataDirectory();
  if (directory.empty()) {
    logger().logf(PLSDKLogLevel::ERROR, kStateFileTag, "getSdkDataDirectory() returned empty");
    return false;
  }
  ::mkdir(directory.c_str(), 0700);  // normally there already
  try {
    std::string path = stateFilePath(directory);
    nlohmann::json document = readDocumentForUpdate(path);
    if (!document.is_null() && !document.is_object()) {
      // A hand-edited file of another shape would make every later save fail.
      logger().logf(PLSDKLogLevel::WARN, kStateFileTag, "SDK state file is not a JSON object, starting a new one: {}",
                    path);
      document = nlohmann::json::object();
    }
    document[key] = value;
    std::string text = document.dump(4);  // throws for text that is not UTF-8, before any write
    if (!writeFileAtomically(path, text).empty()) {
      logger().logf(PLSDKLogLevel::ERROR, kStateFileTag, "Failed to open SDK state file for writing: {}", path);
      return false;
    }
    logger().logf(PLSDKLogLevel::INFO, kStateFileTag, "SDK value saved successfully for key: {}", key);
    return true;
  } catch (const std::exception& e) {
    logger().logf(PLSDKLogLevel::ERROR, kStateFileTag, "Error saving SDK value for key {}: {}", key, e.what());
    return false;
  }
}

}  // namespace PelmorSDKPC
