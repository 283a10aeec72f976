/*
 * Reads the SDK's JSON service configuration into a PLSDKConfig and answers every failure the same
 * way: an empty default PLSDKConfig, with the cause logged. load opens the file, retrying a
 * relative path under the executable's folder, and parses it with the depth-bounded parser. It
 * then runs validateSchema, which checks the root and logging keys and the member types, so the
 * later get calls in configFrom and readLogging meet only the types they expect. Values missing or
 * empty in the file keep the Settings::Config defaults, and the CA bundle path is checked and
 * normalised by validateCaBundlePath before it is stored.
 */
#include "sdk/base/config/plsdk_config_loader.h"

#include <exception>
#include <fstream>
#include <set>

#include "sdk/base/json/plsdk_bounded_json.h"
#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/settings/plsdk_settings.h"
#include "sdk/base/utils/plsdk_utils.h"

namespace PelmorSDKPC {
namespace {

const char* const kConfigLoaderTag = "PLSDKConfigLoader";

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Example: "C:\certs" and "c:/x" match; "C:x", a path relative to the drive, and "C:" alone do
// not.
bool startsWithDrive(const std::string& path) {
  return path.size() >= 3 && isAsciiLetter(path[0]) && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

// Used only for the retry under the executable's folder; an empty path counts as not relative, so
// it is never joined onto the folder.
bool isRelative(const std::string& path) {
  return !path.empty() && path[0] != '\\' && path[0] != '/' && !startsWithDrive(path);
}

// A missing key passes; only a member that is present with another type is rejected.
bool isString(const nlohmann::json& root, const char* key) { return !root.contains(key) || root[key].is_string(); }

// A non-empty string member of root replaces target.
void takeNonEmpty(const nlohmann::json& root, const char* key, std::string& target) {
  // Relies on validateSchema having required a string here; get would otherwise throw, and load's
  // catch would turn that into the default config.
  if (!root.contains(key)) return;
  std::string value = root[key].get<std::string>();
  // An empty string keeps the earlier value, so "" in the file never clears a default.
  if (!value.empty()) target = std::move(value);
}

// Names match exactly and case-sensitively; unknown names are skipped and duplicates kept, so
// ["INFO","info","INFO"] gives two INFO entries.
std::vector<int> levelsFromNames(const nlohmann::json& names) {
  std::vector<int> levels;
  for (const auto& name : names) {
    // get_ref throws for a non-string, but validateSchema has already required an array of
    // strings.
    const auto& text = name.get_ref<const std::string&>();
    if (text == "DEBUG") levels.push_back(PLSDKLogLevel::DEBUG);
    if (text == "INFO") levels.push_back(PLSDKLogLevel::INFO);
    if (text == "WARN") levels.push_back(PLSDKLogLevel::WARN);
    if (text == "ERROR") levels.push_back(PLSDKLogLevel::ERROR);
  }
  return levels;
}

void readLogging(const nlohmann::json& logging, PLSDKLogSettings& settings) {
  // Each present key replaces its default; a "levels" array with no known name leaves an empty
  // list.
  if (logging.contains("levels")) settings.levels = levelsFromNames(logging["levels"]);
  if (logging.contains("file_path")) settings.file_path = logging["file_path"].get<std::string>();
  if (logging.contains("max_file_size")) settings.max_file_size = logging["max_file_size"].get<int>();
  if (logging.contains("max_files")) settings.max_files = logging["max_files"].get<int>();
  if (logging.contains("async")) settings.async = logging["async"].get<bool>();
}

// Starts from the Settings::Config defaults, then lets each non-empty file member override one;
// id_app_key and appsflyer_app_id get no Settings default here.
PLSDKConfig configFrom(const nlohmann::json& root) {
  PLSDKConfig config;
  config.id_base_url = Settings::Config::idBaseUrl();
  config.game_base_url = Settings::Config::gameBaseUrl();
  config.web_auth_url = Settings::Config::webAuthUrl();
  config.web_payment_url = Settings::Config::webPaymentUrl();
  config.appsflyer_dev_key = Settings::Config::appsflyerDevKey();

  takeNonEmpty(root, "id_app_key", config.id_app_key);
  // core_app_key is consulted only when id_app_key is missing or empty, so id_app_key wins when
  // both are set.
  if (config.id_app_key.empty()) takeNonEmpty(root, "core_app_key", config.id_app_key);
  takeNonEmpty(root, "appsflyer_app_id", config.appsflyer_app_id);
  takeNonEmpty(root, "appsflyer_dev_key", config.appsflyer_dev_key);
  takeNonEmpty(root, "id_base_url", config.id_base_url);
  takeNonEmpty(root, "game_base_url", config.game_base_url);
  // Applied after game_base_url, so a non-empty core_base_url wins when both are present.
  takeNonEmpty(root, "core_base_url", config.game_base_url);
  takeNonEmpty(root, "web_auth_url", config.web_auth_url);
  takeNonEmpty(root, "web_payment_url", config.web_payment_url);
  return config;
}

}  // namespace

// Returns the default PLSDKConfig for an unopenable file, a parse error, nesting past the limit, a
// schema error or a rejected CA path.
PLSDKConfig PLSDKConfigLoader::load(const std::string& path) {
  PLSDKLogger* logger = PLSDKLogger::getInstance();
  logger->logf(PLSDKLogLevel::INFO, kConfigLoaderTag, "Loading config from: {}", path);

  std::string resolvedPath = path;
  // First tried as given, which is relative to the current working directory.
  std::ifstream file(resolvedPath, std::ios::binary);
  if (!file.is_open()) {
    const std::string folder = PLSDKUtils::getExecutableDirectory();
    // Only a relative path is retried: "pelmor-service.json" with the executable in "C:\Game"
    // becomes "C:\Game/pelmor-service.json".
    if (!folder.empty() && isRelative(path)) {
      resolvedPath = folder + "/" + path;
      file.open(resolvedPath, std::ios::binary);
    }
  }
  if (!file.is_open()) {
    logger->logf(PLSDKLogLevel::ERROR, kConfigLoaderTag,
                 "Error: Cannot open pelmor-service.json at {} (resolved_path={})", path, resolvedPath);
    return PLSDKConfig{};
  }

  try {
    // A syntax error or nesting past the limit throws and lands in the catch below.
    const nlohmann::json root = parseBoundedJson(file);
    std::string error;
    if (!validateSchema(root, error)) {
      logger->logf(PLSDKLogLevel::ERROR, kConfigLoaderTag,
                   "Config schema validation failed (path={}, resolved_path={}): {}", path, resolvedPath, error);
      return PLSDKConfig{};
    }
    PLSDKConfig config = configFrom(root);

    // A missing key gives "", which validateCaBundlePath accepts, leaving the stored path empty.
    const std::string caBundle = root.value("tls_ca_bundle_path", std::string());
    if (!validateCaBundlePath(caBundle, config.tls_ca_bundle_path, error)) {
      logger->logf(PLSDKLogLevel::ERROR, kConfigLoaderTag,
                   "Invalid tls_ca_bundle_path (path={}, resolved_path={}, value='{}'): {}", path, resolvedPath,
                   caBundle, error);
      return PLSDKConfig{};
    }
    if (root.contains("logging")) readLogging(root["logging"], config.logging);

    logger->logf(PLSDKLogLevel::INFO, kConfigLoaderTag, "Config loaded successfully from: {}", path);
    return config;
  } catch (const std::exception& e) {
    logger->logf(PLSDKLogLevel::ERROR, kConfigLoaderTag, "Error parsing config file {}: {}", path, e.what());
    return PLSDKConfig{};
  }
}

// Exact, case-sensitive match against eleven names; both the id_ and core_ spellings of the app
// key and base URL are accepted.
bool PLSDKConfigLoader::isAllowedRootKey(const std::string& key) {
  static const std::set<std::string> allowed{
      "id_base_url",     "id_app_key",        "core_app_key",     "game_base_url",      "core_base_url", "web_auth_url",
      "web_payment_url", "appsflyer_dev_key", "appsflyer_app_id", "tls_ca_bundle_path", "logging"};
  return allowed.count(key) != 0;
}

bool PLSDKConfigLoader::validateSchema(const nlohmann::json& root, std::string& error) {
  if (!root.is_object()) {
    error = "Root must be an object";
    return false;
  }
  for (const auto& member : root.items()) {  // ascending byte order: the smallest unknown key is named
    if (!isAllowedRootKey(member.key())) {
      error = "Unknown root field: " + member.key();
      return false;
    }
  }
  // Absent keys pass; when several members are wrong, the first one in this list's order is the
  // one reported.
  for (const char* key : {"tls_ca_bundle_path", "id_app_key", "appsflyer_dev_key", "appsflyer_app_id", "core_base_url",
                          "core_app_key", "id_base_url", "game_base_url", "web_auth_url", "web_payment_url"}) {
    if (!isString(root, key)) {
      error = std::string(key) + " must be a string";
      return false;
    }
  }
  if (!root.contains("logging")) return true;

  const nlohmann::json& logging = root["logging"];
  if (!logging.is_object()) {
    error = "logging must be an object";
    return false;
  }
  static const std::set<std::string> loggingKeys{"levels", "file_path", "max_file_size", "max_files", "async"};
  for (const auto& member : logging.items()) {
    if (loggingKeys.count(member.key()) == 0) {
      error = "Unknown logging field: " + member.key();
      return false;
    }
  }
  if (logging.contains("levels")) {
    const auto& levels = logging["levels"];
    // A "levels" that is not an array fails; an empty array passes.
    bool allStrings = levels.is_array();
    for (const auto& name : levels) allStrings = allStrings && name.is_string();
    if (!allStrings) {
      error = "logging.levels must be an array of strings";
      return false;
    }
  }
  // Pairs each logging member with a pointer to the json type test it must pass, so one loop
  // checks all four.
  struct TypedKey {
    const char* key;
    bool (nlohmann::json::*check)() const noexcept;
    const char* error;
  };
  static const TypedKey typedKeys[] = {
      {"file_path", &nlohmann::json::is_string, "logging.file_path must be a string"},
      {"max_file_size", &nlohmann::json::is_number_integer, "logging.max_file_size must be an integer"},
      {"max_files", &nlohmann::json::is_number_integer, "logging.max_files must be an integer"},
      {"async", &nlohmann::json::is_boolean, "logging.async must be a boolean"},
  };
  for (const auto& typed : typedKeys) {
    // Absent members pass; "max_files": 3.0 fails, because is_number_integer is false for a float.
    if (logging.contains(typed.key) && !(logging[typed.key].*typed.check)()) {
      error = typed.error;
      return false;
    }
  }
  return true;
}

// Any ':' is rejected, then each segment between '/' or '\' is compared with "..":
// "certs/../x.pem" and "..\x.pem" fail, while "a..b.pem" passes because ".." must be the whole
// segment.
bool PLSDKConfigLoader::hasForbiddenPathComponents(const std::string& path) {
  if (path.find(':') != std::string::npos) return true;
  std::size_t start = 0;
  // The test is <= so the last segment, the one after the final separator, is checked too; an
  // empty path yields one empty segment.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
    if (path.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

// An empty value is accepted and means no bundle; any other value must be relative, free of ':'
// and "..", and end in .pem, .crt or .cer in any letter case.
bool PLSDKConfigLoader::validateCaBundlePath(const std::string& value, std::string& normalized, std::string& error) {
  normalized.clear();
  if (value.empty()) return true;
  // Any leading separator is a path from the root here ('\' becomes '/' below).
  if (value[0] == '/' || value[0] == '\\' || startsWithDrive(value)) {
    error = "tls_ca_bundle_path must be a relative path";
    return false;
  }
  if (hasForbiddenPathComponents(value)) {
    error = "tls_ca_bundle_path contains forbidden path components";
    return false;
  }
  const auto dot = value.rfind('.');
  // The extension runs from the last '.', so "ca.PEM" passes while "certs.d/ca" and "ca.pem.bak"
  // fail.
  std::string extension = dot == std::string::npos ? "" : value.substr(dot);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (extension != ".pem" && extension != ".crt" && extension != ".cer") {
    error = "tls_ca_bundle_path must have extension .pem/.crt/.cer";
    return false;
  }
  // Example: ".\certs\ca.pem" becomes "./certs/ca.pem" after the separator loop, then
  // "certs/ca.pem" once the leading "./" is stripped.
  normalized = value;
  for (char& c : normalized) {
    if (c == '\\') c = '/';
  }
  while (normalized.compare(0, 2, "./") == 0) normalized.erase(0, 2);
  return true;
}

}  // namespace PelmorSDKPC
