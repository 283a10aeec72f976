/*
 * Tests of PLSDKConfigLoader in which each case writes a JSON text to a temporary file and loads
 * it with stdout captured and dropped. Each then checks the resulting PLSDKConfig and the last
 * line the logger passed to the fixture's callback. A schema refusal, a parse error, a missing
 * file or a bad CA bundle path gives the default config with empty URLs and keys. An accepted file
 * fills its unset fields from Settings::Config. Other cases pin which key wins when two name one
 * field, how logging settings replace the defaults, and validateCaBundlePath's checks and
 * normalization.
 */
#include "sdk/base/config/plsdk_config_loader.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "kit/temp_world.h"
#include "nested_json.h"
#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/settings/plsdk_settings.h"

namespace PelmorSDKPC {
namespace {

// Loads a configuration text from a file and keeps the loader's log lines.
class ConfigLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callback and lastLine both touch lines, so both take the mutex.
    PLSDKLogger::getInstance()->setLogCallback([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex);
      lines.push_back(line);
    });
  }
  // The callback captures this, so it is removed before the fixture is destroyed.
  void TearDown() override { PLSDKLogger::getInstance()->setLogCallback(nullptr); }

  PLSDKConfig load(const std::string& text) {
    // Every load writes the same relative name and replaces the previous text; path keeps the full
    // path for the expected log lines.
    path = world.WriteFile("service/pelmor-service.json", text);
    testing::internal::CaptureStdout();
    PLSDKConfig config = PLSDKConfigLoader::load(path);
    testing::internal::GetCapturedStdout();
    return config;
  }
  std::string lastLine() {
    std::lock_guard<std::mutex> lock(mutex);
    return lines.empty() ? "" : lines.back();
  }

  kit::TempWorld world;
  std::string path;
  std::mutex mutex;
  std::vector<std::string> lines;
};

// What the loader returns when it refuses a file: empty URLs and keys, levels {1, 2, 3}, files of
// at most 10485760 bytes (10 × 1048576), 5 files and async logging.
void expectDefault(const PLSDKConfig& config) {
  EXPECT_EQ(config.id_base_url, "");
  EXPECT_EQ(config.id_app_key, "");
  EXPECT_EQ(config.game_base_url, "");
  EXPECT_EQ(config.web_payment_url, "");
  EXPECT_EQ(config.appsflyer_dev_key, "");
  EXPECT_EQ(config.logging.levels, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(config.logging.max_file_size, 10485760);
  EXPECT_EQ(config.logging.max_files, 5);
  EXPECT_TRUE(config.logging.async);
}

struct RefusedCase {
  const char* name;
  const char* text;
  const char* error;  // the line's tail after the path part
};

// When a text has two faults, the message names one of them. Of two unknown keys, alpha is named
// before zeta. tls_ca_bundle_path is named before id_app_key, and core_app_key before
// web_payment_url even though it comes later in the text, so the order is the loader's and not the
// text's. In logging, an unknown field is named before a wrong type, and a whole number written as
// 1e6 or 5.0 still does not count as an integer.
const RefusedCase kRefused[] = {
    {"RootArray", "[]", "Root must be an object"},
    {"SmallestUnknownKeyNamed", R"({"zeta": 1, "alpha": 2, "id_app_key": "k"})", "Unknown root field: alpha"},
    {"CaBundleNotString", R"({"tls_ca_bundle_path": 3, "id_app_key": 4})", "tls_ca_bundle_path must be a string"},
    {"NullIsNotString", R"({"id_app_key": null})", "id_app_key must be a string"},
    {"KeysCheckedInOrder", R"({"web_payment_url": 1, "core_app_key": 2})", "core_app_key must be a string"},
    {"LoggingNotObject", R"({"logging": []})", "logging must be an object"},
    {"UnknownLoggingField", R"({"logging": {"rotate": true, "levels": 1}})", "Unknown logging field: rotate"},
    {"LevelsNotStrings", R"({"logging": {"levels": ["INFO", 2]}})", "logging.levels must be an array of strings"},
    {"FilePathNotString", R"({"logging": {"file_path": false}})", "logging.file_path must be a string"},
    {"MaxFileSizeExponent", R"({"logging": {"max_file_size": 1e6}})", "logging.max_file_size must be an integer"},
    {"MaxFilesFraction", R"({"logging": {"max_files": 5.0}})", "logging.max_files must be an integer"},
    {"AsyncNotBoolean", R"({"logging": {"async": "yes"}})", "logging.async must be a boolean"},
};

class RefusedSchemaTest : public ConfigLoaderTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSchemaTest, LogsTheRuleAndReturnsTheDefault) {
  const PLSDKConfig config = load(GetParam().text);
  expectDefault(config);
  // path and resolved_path both equal the written path here.
  EXPECT_EQ(lastLine(), "[PLSDK] [PLSDKConfigLoader] Config schema validation failed (path=" + path +
                            ", resolved_path=" + path + "): " + GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Schema, RefusedSchemaTest, ::testing::ValuesIn(kRefused),
                         [](const auto& param) { return std::string(param.param.name); });

struct SyntaxCase {
  const char* name;
  const char* text;
};

// 100000 nested arrays, which the loader must report as a parse error. This string is defined
// before kSyntax, and statics in one file are built in order, so the c_str() stored there points
// at a string that is already built and lives as long as the program.
const std::string kConfigNestedPastTheLimit = "{\"logging\": " + NestedJsonArrays(100000) + "}";

// Trailing commas, comments and text after the object are all refused as syntax errors, not schema
// errors.
const SyntaxCase kSyntax[] = {
    {"NestedPastTheLimit", kConfigNestedPastTheLimit.c_str()},
    {"TrailingComma", R"({"id_app_key": "k",})"},
    {"Comment", "{\"id_app_key\": \"k\" // key\n}"},
    {"TextAfterObject", R"({"id_app_key": "k"} {})"},
};

class SyntaxErrorTest : public ConfigLoaderTest, public ::testing::WithParamInterface<SyntaxCase> {};

TEST_P(SyntaxErrorTest, IsAParseError) {
  const PLSDKConfig config = load(GetParam().text);
  expectDefault(config);
  // rfind from position 0 tests for a prefix, so the parser's own text after the colon is not
  // pinned.
  EXPECT_EQ(lastLine().rfind("[PLSDK] [PLSDKConfigLoader] Error parsing config file " + path + ": ", 0), 0u)
      << lastLine();
}

INSTANTIATE_TEST_SUITE_P(Syntax, SyntaxErrorTest, ::testing::ValuesIn(kSyntax),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ConfigLoaderTest, MissingFileNamesBothPaths) {
  testing::internal::CaptureStdout();
  // Calls the loader directly because no file is written; the message names both the given and the
  // resolved path.
  const PLSDKConfig config = PLSDKConfigLoader::load(world.Path("absent.json"));
  testing::internal::GetCapturedStdout();
  expectDefault(config);
  EXPECT_EQ(lastLine(), "[PLSDK] [PLSDKConfigLoader] Error: Cannot open pelmor-service.json at " +
                            world.Path("absent.json") + " (resolved_path=" + world.Path("absent.json") + ")");
}

// Unlike a refused file, an accepted one takes its built-in URLs from Settings::Config.
// web_auth_url is derived as the id base URL plus "/login", and the dev key is a built-in
// 22-character value. appsflyer_app_id and the CA bundle stay empty.
TEST_F(ConfigLoaderTest, OnlyAnAppKeyTakesTheBuiltInValues) {
  const PLSDKConfig config = load(R"({"id_app_key": "app"})");
  EXPECT_EQ(config.id_app_key, "app");
  EXPECT_EQ(config.id_base_url, Settings::Config::idBaseUrl());
  EXPECT_EQ(config.game_base_url, Settings::Config::gameBaseUrl());
  EXPECT_EQ(config.web_auth_url, Settings::Config::idBaseUrl() + "/login");
  EXPECT_EQ(config.web_payment_url, Settings::Config::webPaymentUrl());
  EXPECT_EQ(config.appsflyer_dev_key.size(), 22u);
  EXPECT_EQ(config.appsflyer_app_id, "");
  EXPECT_EQ(config.tls_ca_bundle_path, "");
  EXPECT_EQ(lastLine(), "[PLSDK] [PLSDKConfigLoader] Config loaded successfully from: " + path);
}

struct FieldCase {
  const char* name;
  const char* text;
  // A pointer to the string member to check. Null stands for logging.file_path, which lives in the
  // nested logging struct and so cannot be named by a PLSDKConfig member pointer.
  std::string PLSDKConfig::*field;
  const char* expected;
};

// core_app_key fills id_app_key when id_app_key is missing or empty, core_base_url overrides
// game_base_url, and an accepted CA bundle path is stored normalized.
const FieldCase kFields[] = {
    {"CoreAppKeyAlone", R"({"core_app_key": "core"})", &PLSDKConfig::id_app_key, "core"},
    {"IdAppKeyWins", R"({"core_app_key": "core", "id_app_key": "id"})", &PLSDKConfig::id_app_key, "id"},
    {"EmptyIdAppKeyTakesCore", R"({"core_app_key": "core", "id_app_key": ""})", &PLSDKConfig::id_app_key, "core"},
    {"CoreBaseUrlWins", R"({"id_app_key": "k", "game_base_url": "https://g", "core_base_url": "https://c"})",
     &PLSDKConfig::game_base_url, "https://c"},
    {"GameBaseUrl", R"({"id_app_key": "k", "game_base_url": "https://g"})", &PLSDKConfig::game_base_url, "https://g"},
    {"IdBaseUrl", R"({"id_app_key": "k", "id_base_url": "https://i"})", &PLSDKConfig::id_base_url, "https://i"},
    {"WebAuthUrl", R"({"id_app_key": "k", "web_auth_url": "https://a/in"})", &PLSDKConfig::web_auth_url,
     "https://a/in"},
    {"DevKey", R"({"id_app_key": "k", "appsflyer_dev_key": "dev"})", &PLSDKConfig::appsflyer_dev_key, "dev"},
    {"AppId", R"({"id_app_key": "k", "appsflyer_app_id": "app"})", &PLSDKConfig::appsflyer_app_id, "app"},
    {"CaBundleNormalized", R"({"id_app_key": "k", "tls_ca_bundle_path": ".\\certs\\CA.PEM"})",
     &PLSDKConfig::tls_ca_bundle_path, "certs/CA.PEM"},
    {"LogFilePath", R"({"id_app_key": "k", "logging": {"file_path": "sdk.log"}})", nullptr, "sdk.log"},
};

class FieldRuleTest : public ConfigLoaderTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldRuleTest, TakesTheValue) {
  const PLSDKConfig config = load(GetParam().text);
  // Reads the chosen member, or logging.file_path when the case gives no member pointer.
  const std::string& value = GetParam().field ? config.*GetParam().field : config.logging.file_path;
  EXPECT_EQ(value, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldRuleTest, ::testing::ValuesIn(kFields),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ConfigLoaderTest, AnEmptyPaymentUrlKeepsTheBuiltInOne) {
  // An empty web_payment_url falls back to the built-in URL instead of being stored as empty.
  EXPECT_EQ(load(R"({"id_app_key": "k", "web_payment_url": ""})").web_payment_url, Settings::Config::webPaymentUrl());
}

TEST_F(ConfigLoaderTest, LoggingKeysReplaceTheDefaults) {
  const PLSDKConfig config = load(R"({"id_app_key": "k", "logging": {"levels": ["debug", "ERROR", "WARN", "TRACE"],
      "max_file_size": 1048576, "max_files": 3, "async": false}})");
  // Four names give only two levels, so the list is not one level per name. The size 1048576, 3
  // files and async false replace the defaults of 10485760, 5 and true.
  EXPECT_EQ(config.logging.levels, (std::vector<int>{3, 2}));
  EXPECT_EQ(config.logging.max_file_size, 1048576);
  EXPECT_EQ(config.logging.max_files, 3);
  EXPECT_FALSE(config.logging.async);
}

TEST_F(ConfigLoaderTest, AnEmptyLevelListEnablesNothing) {
  // An explicit empty list stays empty instead of falling back to {1, 2, 3}.
  EXPECT_TRUE(load(R"({"id_app_key": "k", "logging": {"levels": []}})").logging.levels.empty());
}

TEST_F(ConfigLoaderTest, ABadCaBundleNamesTheValue) {
  const PLSDKConfig config = load(R"({"id_app_key": "k", "tls_ca_bundle_path": "certs/../ca.pem"})");
  expectDefault(config);
  // A bad CA bundle path refuses the whole file, and the log line quotes both the value and the
  // reason.
  EXPECT_EQ(lastLine(), "[PLSDK] [PLSDKConfigLoader] Invalid tls_ca_bundle_path (path=" + path + ", resolved_path=" +
                            path + ", value='certs/../ca.pem'): tls_ca_bundle_path contains forbidden path components");
}

struct CaBundleCase {
  const char* name;
  const char* value;
  const char* normalized;  // null: refused with error
  const char* error;
};

// Backslashes become slashes, and a leading ./ is dropped as often as it repeats, while a ./
// inside the path stays. A drive letter with a separator, a UNC prefix, or a leading slash or
// backslash is refused as absolute. c:\ca.pem is refused on that ground before its colon is looked
// at. A whole .. component or any colon is refused, but .. inside a name is not. The extension is
// matched without case and only on the last component, so certs.d/ca fails; an empty value is
// accepted as empty.
const CaBundleCase kCaBundles[] = {
    {"Empty", "", "", nullptr},
    {"Plain", "ca.pem", "ca.pem", nullptr},
    {"BackslashesAndDots", ".\\certs\\CA.PEM", "certs/CA.PEM", nullptr},
    {"RepeatedDotSlash", "././ca.crt", "ca.crt", nullptr},
    {"DotComponentKept", "certs/./ca.cer", "certs/./ca.cer", nullptr},
    {"DriveSlash", "C:/ca.pem", nullptr, "tls_ca_bundle_path must be a relative path"},
    {"DriveBackslash", "c:\\ca.pem", nullptr, "tls_ca_bundle_path must be a relative path"},
    {"Unc", "\\\\host\\ca.pem", nullptr, "tls_ca_bundle_path must be a relative path"},
    {"FromTheRoot", "/etc/ssl/ca.pem", nullptr, "tls_ca_bundle_path must be a relative path"},
    {"FromTheRootBackslash", "\\etc\\ca.pem", nullptr, "tls_ca_bundle_path must be a relative path"},
    {"ParentComponent", "certs/../ca.pem", nullptr, "tls_ca_bundle_path contains forbidden path components"},
    {"ParentAtEnd", "certs\\..", nullptr, "tls_ca_bundle_path contains forbidden path components"},
    {"Colon", "certs/a:b.pem", nullptr, "tls_ca_bundle_path contains forbidden path components"},
    {"DotsInName", "certs/..ca.pem", "certs/..ca.pem", nullptr},
    {"WrongExtension", "ca.pem.bak", nullptr, "tls_ca_bundle_path must have extension .pem/.crt/.cer"},
    {"DotInFolderOnly", "certs.d/ca", nullptr, "tls_ca_bundle_path must have extension .pem/.crt/.cer"},
    {"NoDot", "ca", nullptr, "tls_ca_bundle_path must have extension .pem/.crt/.cer"},
};

class CaBundleTest : public ::testing::TestWithParam<CaBundleCase> {};

TEST_P(CaBundleTest, ChecksAndNormalizes) {
  // Starts as "stale" so a refusal is shown to clear the output to "".
  std::string normalized = "stale";
  std::string error;
  const bool valid = PLSDKConfigLoader::validateCaBundlePath(GetParam().value, normalized, error);
  if (GetParam().normalized != nullptr) {
    EXPECT_TRUE(valid) << error;
    EXPECT_EQ(normalized, GetParam().normalized);
  } else {
    EXPECT_FALSE(valid);
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(normalized, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Values, CaBundleTest, ::testing::ValuesIn(kCaBundles),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace PelmorSDKPC
