// The library as its host sees it: this test program links libpelmorsdkpc.so and uses only its
// exported header. The SDK is one per process, so every scenario runs in a child process of its
// own, which reports each broken expectation on standard error and exits non-zero.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "pelmorsdkpc/pelmor_sdk.h"
#include "win32/error.h"
#include "win32/registry.h"

namespace {

using PelmorSDKPC::PelmorSDK;
using PelmorSDKPC::PLSDKGameInfo;
using PelmorSDKPC::PLSDKResult;
using PelmorSDKPC::PLSDKUserInfo;

// kConfigMissing is the one message for every bad configuration in kInitCases, from a missing file
// to an absolute CA bundle path.
const char* const kInitSucceeded = "PLSDK initialized successfully";
const char* const kConfigMissing = "Failed to load config or id_app_key is missing";
// Distinctive key values, so a search of the log lines or the log file finds them only if they
// were written whole.
const char* const kAppKey = "app-key-0123456789";
const char* const kDevKey = "devKey4567890123456789";

// Expectations inside a child: each failure is printed; the exit code says whether any failed.
class Checks {
 public:
  // Failures are collected instead of stopping, so one child run reports every broken expectation
  // before it exits.
  void expect(bool holds, const std::string& what) {
    if (holds) return;
    std::cerr << "child check failed: " << what << std::endl;
    failed_ = true;
  }
  void expectEqual(const std::string& actual, const std::string& expected, const std::string& what) {
    expect(actual == expected, what + ": got '" + actual + "', want '" + expected + "'");
  }
  // 1 when any expectation failed; the parent test only compares the child's exit code with 0.
  int exitCode() const { return failed_ ? 1 : 0; }

 private:
  bool failed_ = false;
};

// The log lines the host callback received.
class LogLines {
 public:
  // The returned callback captures this, so the LogLines object must outlive every log call the
  // SDK makes through it.
  PelmorSDKPC::PLSDKLogLineCallback callback() {
    return [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line);
    };
  }
  // A whole-line match, unlike anyHolds, which finds a substring.
  bool has(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& each : lines_) {
      if (each == line) return true;
    }
    return false;
  }
  bool anyHolds(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& each : lines_) {
      if (each.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Init callback calls, with the thread each came on.
class InitAnswers {
 public:
  struct Answer {
    bool success;
    std::string message;
    std::thread::id thread;
  };

  // Records the calling thread so a test can tell an answer from the init thread from an immediate
  // one on the caller's thread.
  PelmorSDKPC::PLSDKInitCallback callback() {
    return [this](bool success, const std::string& message) {
      std::lock_guard<std::mutex> lock(mutex_);
      answers_.push_back({success, message, std::this_thread::get_id()});
      changed_.notify_all();
    };
  }
  // Waits (with a deadline) until count answers have come.
  std::vector<Answer> waitFor(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns after 20 seconds even when fewer answers came; callers check the count themselves,
    // so a missing answer fails a check rather than hanging the child.
    changed_.wait_for(lock, std::chrono::seconds(20), [&] { return answers_.size() >= count; });
    return answers_;
  }
  // A snapshot without waiting, for answers that must already have arrived before init returned.
  std::vector<Answer> now() {
    std::lock_guard<std::mutex> lock(mutex_);
    return answers_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Answer> answers_;
};

// One answer from the init thread, with the expected outcome.
void expectInitThreadAnswer(Checks& checks, const std::vector<InitAnswers::Answer>& answers, bool success,
                            const std::string& message) {
  // Exactly one answer: none and duplicates both fail.
  checks.expect(answers.size() == 1, "one init answer, got " + std::to_string(answers.size()));
  if (answers.empty()) return;
  checks.expect(answers[0].success == success, "init success flag");
  checks.expectEqual(answers[0].message, message, "init message");
  // The answer must come on a thread other than the caller's, which shows init answered
  // asynchronously.
  checks.expect(answers[0].thread != std::this_thread::get_id(), "init answer on the init thread");
}

std::string validConfig() {
  return nlohmann::json{{"id_app_key", kAppKey},
                        {"appsflyer_dev_key", kDevKey},
                        {"appsflyer_app_id", "id.test.app"},
                        {"id_base_url", "https://127.0.0.1:9"},
                        {"game_base_url", "https://127.0.0.1:9"},
                        {"web_payment_url", "https://127.0.0.1:9/verify"}}
      .dump();
}

// A temporary world whose tracking posts (the launch events) go to a closed local port.
struct LocalWorld : kit::TempWorld {
  // Set in the constructor so it is in place before any test in this file starts its child.
  LocalWorld() { SetEnv("PLSDK_TRACKING_EVENTS_URL", "https://127.0.0.1:9"); }
};

// Checks only that the scheme's key exists under the current user's Classes; its values are
// checked by the URL scheme tests.
bool urlSchemeRegistered() {
  HKEY key = nullptr;
  const std::string path = std::string("Software\\Classes\\") + PelmorSDK::URL_SCHEME;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// The SDK data folder (the application-data folder's PelmorSDK) holds the tracking files.
bool sdkDataWritten() {
  // With XDG_CONFIG_HOME unset the folder becomes the relative path "PelmorSDK".
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path folder = std::filesystem::path(config ? config : "") / "PelmorSDK";
  std::error_code error;
  // An existing but empty folder counts as not written.
  return std::filesystem::exists(folder, error) && !std::filesystem::is_empty(folder, error);
}

// args: configuration path, "1" or "0" for the expected outcome, the expected message.
KIT_CHILD_MODE(sdk_init_once) {
  Checks checks;
  LogLines lines;
  // The log callback is set before init so the init line itself is captured.
  PelmorSDK::setLogCallback(lines.callback());
  InitAnswers answers;
  PelmorSDK::init(args.at(0), answers.callback());
  // args are positional: path, expected outcome as "1" or "0", expected message; at() throws if
  // one is missing.
  const bool success = args.at(1) == "1";
  expectInitThreadAnswer(checks, answers.waitFor(1), success, args.at(2));
  checks.expect(lines.has("[PLSDK] [PelmorSDK] Initializing SDK with config path: " + args.at(0)), "the init line");
  // Both side effects must follow the outcome: a failed init leaves no scheme registration and no
  // tracking files.
  checks.expect(urlSchemeRegistered() == success, "the URL scheme registered exactly when init succeeds");
  checks.expect(sdkDataWritten() == success, "the tracking files written exactly when init succeeds");
  if (!success) {
    bool refused = false;
    // refused is read right after login returns, so the refusal must come synchronously.
    PelmorSDK::setLoginCallback([&](const PLSDKResult<PLSDKUserInfo>& result) {
      refused = !result.success && result.error == "SDK not initialized";
    });
    PelmorSDK::login();
    checks.expect(refused, "login refused after a failed init");
  }
  PelmorSDK::shutdown();
  return checks.exitCode();
}

struct InitCase {
  const char* name;
  // Cases name their file relative to the world; CoreAppKeyAlias shows core_app_key is accepted in
  // place of id_app_key, UnknownKey that unknown keys are rejected, AbsoluteCaBundle that the CA
  // bundle path must be relative.
  const char* file;     // written in the world; null: no file
  std::string content;  // the configuration text
  bool success;
  const char* message;
};

const InitCase kInitCases[] = {
    {"Valid", "service/pelmor-service.json", validConfig(), true, kInitSucceeded},
    {"CoreAppKeyAlias", "service/pelmor-service.json",
     R"({"core_app_key": "core-key-123456", "appsflyer_app_id": "id.test.app"})", true, kInitSucceeded},
    {"MissingFile", nullptr, "", false, kConfigMissing},
    {"UnknownKey", "service/pelmor-service.json", R"({"id_app_key": "k", "extra": 1})", false, kConfigMissing},
    {"SyntaxError", "service/pelmor-service.json", R"({"id_app_key": "k",})", false, kConfigMissing},
    {"NoAppKey", "service/pelmor-service.json", R"({"id_base_url": "https://127.0.0.1:9"})", false, kConfigMissing},
    {"AbsoluteCaBundle", "service/pelmor-service.json", R"({"id_app_key": "k", "tls_ca_bundle_path": "/etc/ca.pem"})",
     false, kConfigMissing},
};

class InitCaseTest : public ::testing::TestWithParam<InitCase> {};

TEST_P(InitCaseTest, AnswersOnTheInitThread) {
  LocalWorld world;
  // For MissingFile the same path is used but nothing is written there, so init finds no file.
  const std::string path = GetParam().file ? world.WriteFile(GetParam().file, GetParam().content)
                                           : world.Path("service/pelmor-service.json");
  // One SDK per process, so each case runs in a fresh child; the expected outcome and message
  // travel as its arguments.
  auto child =
      kit::ChildProcess::StartMode("sdk_init_once", {path, GetParam().success ? "1" : "0", GetParam().message});
  EXPECT_EQ(child.Wait(), 0);
}

// The name lambda makes each case's name the test's suffix.
INSTANTIATE_TEST_SUITE_P(Configurations, InitCaseTest, ::testing::ValuesIn(kInitCases),
                         [](const auto& param) { return std::string(param.param.name); });

// args: configuration path, log file path.
KIT_CHILD_MODE(sdk_log_destinations) {
  Checks checks;
  LogLines lines;
  PelmorSDK::setLogCallback(lines.callback());
  InitAnswers answers;
  PelmorSDK::init(args.at(0), answers.callback());
  expectInitThreadAnswer(checks, answers.waitFor(1), true, kInitSucceeded);
  checks.expect(lines.has("[PLSDK] [PLSDKSdkManager] PLSDK initialized successfully"), "the success line");
  // The configuration is logged as a multi-line block, so only its start is matched.
  checks.expect(lines.anyHolds("[PLSDK] [PLSDKSdkManager] Config:\n  id_base_url = "), "the configuration line");
  // loginGame with the app key and a link carrying a code exercise lines that could show the key
  // and the code; the checks below need both masked. The game result itself is ignored.
  PelmorSDK::loginGame(kAppKey, [](const PLSDKResult<PLSDKGameInfo>&) {});
  PelmorSDK::handleUrlCallback(std::string(PelmorSDK::URL_SCHEME) + "://auth?code=authCode12345678&state=st4te");
  checks.expect(!lines.anyHolds(kAppKey), "the app key is not logged in the clear");
  checks.expect(!lines.anyHolds(kDevKey), "the dev key is not logged in the clear");
  checks.expect(!lines.anyHolds("authCode12345678"), "the callback URL's code is not logged in the clear");
  PelmorSDK::shutdown();  // flushes the file

  struct stat info {};
  // The mask drops the file-type bits; 0600 means owner read and write only.
  checks.expect(::stat(args.at(1).c_str(), &info) == 0 && (info.st_mode & 0777) == 0600, "the log file is 0600");
  // The file is read only after shutdown, so every line written during the run is in it.
  const std::string file = kit::ReadFile(args.at(1));
  checks.expect(file.find("[PLSDK] [PLSDKSdkManager] PLSDK initialized successfully") != std::string::npos,
                "the success line in the file");
  checks.expect(file.find(kAppKey) == std::string::npos && file.find(kDevKey) == std::string::npos,
                "no key in the file");
  return checks.exitCode();
}

TEST(SdkHostTest, LogLinesReachTheCallbackAndTheOwnerOnlyFile) {
  LocalWorld world;
  nlohmann::json config = nlohmann::json::parse(validConfig());
  const std::string logFile = world.Path("logs/sdk.log");
  // async false and all four levels; the file sits in a logs subfolder of the world.
  config["logging"] = {{"file_path", logFile}, {"async", false}, {"levels", {"DEBUG", "INFO", "WARN", "ERROR"}}};
  const std::string path = world.WriteFile("pelmor-service.json", config.dump());
  // Both paths go to the child so it can inspect the file after its own shutdown.
  EXPECT_EQ(kit::ChildProcess::StartMode("sdk_log_destinations", {path, logFile}).Wait(), 0);
}

// args: configuration path.
KIT_CHILD_MODE(sdk_second_init) {
  Checks checks;
  InitAnswers first;
  PelmorSDK::init(args.at(0), first.callback());
  expectInitThreadAnswer(checks, first.waitFor(1), true, kInitSucceeded);
  InitAnswers second;
  // A second init after a successful one, on the same configuration.
  PelmorSDK::init(args.at(0), second.callback());
  const auto answers = second.now();  // already there: answered on this thread before init returned
  checks.expect(answers.size() == 1, "the second init answered at once");
  if (!answers.empty()) {
    checks.expect(answers[0].success, "the second init succeeds");
    checks.expectEqual(answers[0].message, "SDK already initialized", "the second init's message");
    // The second answer comes synchronously on the calling thread, unlike the first.
    checks.expect(answers[0].thread == std::this_thread::get_id(), "on the calling thread");
  }
  PelmorSDK::shutdown();
  return checks.exitCode();
}

// args: a path with no configuration. The first init's callback holds its thread until the
// second init has been answered.
KIT_CHILD_MODE(sdk_overlapping_init) {
  Checks checks;
  std::mutex mutex;
  std::condition_variable changed;
  bool firstCalled = false;
  bool secondDone = false;
  int firstCalls = 0;
  // The path names no file, so this first init fails; its callback then blocks the init thread,
  // keeping the first init in progress while the second is tried.
  PelmorSDK::init(args.at(0), [&](bool, const std::string&) {
    std::unique_lock<std::mutex> lock(mutex);
    ++firstCalls;
    firstCalled = true;
    changed.notify_all();
    changed.wait_for(lock, std::chrono::seconds(20), [&] { return secondDone; });
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    // Waits until the first init has called back, so the second call surely overlaps it.
    changed.wait_for(lock, std::chrono::seconds(20), [&] { return firstCalled; });
  }
  InitAnswers second;
  // The first callback is still blocked here; the second init must be refused at once.
  PelmorSDK::init(args.at(0), second.callback());
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Releases the first callback only after the refusal has been recorded.
    secondDone = true;
  }
  changed.notify_all();
  // Returns at once, since the refusal already came.
  const auto answers = second.waitFor(1);
  checks.expect(answers.size() == 1, "the overlapping init is answered once");
  if (!answers.empty()) {
    checks.expect(!answers[0].success, "the overlapping init is refused");
    checks.expectEqual(answers[0].message, "SDK initialization already in progress", "the refusal");
    checks.expect(answers[0].thread == std::this_thread::get_id(), "the refusal comes at once");
  }
  PelmorSDK::shutdown();  // waits for the first initialisation
  // firstCalls is read without the mutex because the init thread has finished by now.
  checks.expect(firstCalls == 1, "the first init answered once");
  return checks.exitCode();
}

// args: configuration path.
KIT_CHILD_MODE(sdk_throwing_init_callback) {
  Checks checks;
  LogLines lines;
  PelmorSDK::setLogCallback(lines.callback());
  std::atomic<int> calls{0};
  std::atomic<bool> lastSuccess{false};
  // The callback throws after recording; the SDK must contain the exception and not call back
  // again.
  PelmorSDK::init(args.at(0), [&](bool success, const std::string&) {
    lastSuccess = success;
    ++calls;
    throw std::runtime_error("host failure");
  });
  PelmorSDK::shutdown();  // joins the init thread once it has called back
  // One call shows no second callback after the throw; lastSuccess shows that call reported
  // success.
  checks.expect(calls == 1, "the init callback is called once, got " + std::to_string(calls.load()));
  checks.expect(lastSuccess, "and with success");
  return checks.exitCode();
}

// args: configuration path.
KIT_CHILD_MODE(sdk_reinit_after_shutdown) {
  Checks checks;
  InitAnswers first;
  PelmorSDK::init(args.at(0), first.callback());
  expectInitThreadAnswer(checks, first.waitFor(1), true, kInitSucceeded);
  // After shutdown the SDK counts as not initialized, so login is refused, and a new init succeeds
  // with the normal message rather than "SDK already initialized".
  PelmorSDK::shutdown();

  std::string refusal;
  PelmorSDK::setLoginCallback([&](const PLSDKResult<PLSDKUserInfo>& result) { refusal = result.error; });
  PelmorSDK::login();
  checks.expectEqual(refusal, "SDK not initialized", "login after shutdown");

  InitAnswers second;
  PelmorSDK::init(args.at(0), second.callback());
  expectInitThreadAnswer(checks, second.waitFor(1), true, kInitSucceeded);
  PelmorSDK::shutdown();
  return checks.exitCode();
}

struct LifecycleCase {
  const char* name;
  const char* mode;
};

const LifecycleCase kLifecycle[] = {
    {"SecondInitAnswersAtOnce", "sdk_second_init"},
    {"OverlappingInitIsRefused", "sdk_overlapping_init"},
    {"ThrowingCallbackIsNotCalledAgain", "sdk_throwing_init_callback"},
    {"ReinitAfterShutdown", "sdk_reinit_after_shutdown"},
};

class LifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTest, RunsInItsOwnProcess) {
  LocalWorld world;
  // Each mode gets the valid configuration except the overlapping one, which gets a path with no
  // file; absent is never written.
  const std::string path = world.WriteFile("pelmor-service.json", validConfig());
  const std::string absent = world.Path("absent/pelmor-service.json");
  const bool wantsNoFile = std::string(GetParam().mode) == "sdk_overlapping_init";
  EXPECT_EQ(kit::ChildProcess::StartMode(GetParam().mode, {wantsNoFile ? absent : path}).Wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, LifecycleTest, ::testing::ValuesIn(kLifecycle),
                         [](const auto& param) { return std::string(param.param.name); });

KIT_CHILD_MODE(sdk_before_init) {
  Checks checks;
  LogLines lines;
  PelmorSDK::setLogCallback(lines.callback());
  // The setter's own line is logged before the new callback is installed, so the callback never
  // sees it.
  checks.expect(!lines.has("[PLSDK] [PelmorSDK] Setting log callback."), "the setter's own line precedes it");

  std::vector<std::string> loginErrors;
  std::thread::id loginThread;
  PelmorSDK::setLoginCallback([&](const PLSDKResult<PLSDKUserInfo>& result) {
    loginErrors.push_back(result.error);
    loginThread = std::this_thread::get_id();
  });
  PelmorSDK::login();
  checks.expect(loginErrors == std::vector<std::string>{"SDK not initialized"}, "login refused");
  // Refusals before init come synchronously, on the calling thread.
  checks.expect(loginThread == std::this_thread::get_id(), "login refused on the calling thread");

  std::string gameError;
  PelmorSDK::loginGame("game", [&](const PLSDKResult<PLSDKGameInfo>& result) { gameError = result.error; });
  checks.expectEqual(gameError, "SDK not initialized", "game login refused");

  // trackEvent logs its own line even when refused; the manager then logs the refusal.
  PelmorSDK::trackEvent("level_up", nlohmann::json{{"level", 2}});
  checks.expect(lines.has("[PLSDK] [PelmorSDK] Tracking event: level_up"), "trackEvent's own line");
  checks.expect(lines.has("[PLSDK] [PLSDKSdkManager] SDK not initialized"), "trackEvent refused");
  // Payment has no callback here; its refusal shows only as a warning line.
  PelmorSDK::initiatePayment("s1", "c1");
  checks.expect(lines.has("[PLSDK] [PLSDKSdkManager] SDK is not initialized. Payment initiation aborted."),
                "payment refused with a warning");

  // PelmorSDK objects can be copied and moved; both assignments must return the left operand.
  PelmorSDK left;
  PelmorSDK right;
  checks.expect(&(left = right) == &left, "copy assignment returns the left object");
  checks.expect(&(left = std::move(right)) == &left, "move assignment returns the left object");
  return checks.exitCode();
}

// The login callback is replaced on one thread while refused logins read it on another.
KIT_CHILD_MODE(sdk_callbacks_across_threads) {
  // Exit code 2 marks a failed redirect, apart from the abort that marks a broken callback.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 2;  // a refusal line per login
  std::atomic<bool> stop{false};
  // Logs in repeatedly, so each refusal reads whichever login callback is current at that moment.
  std::thread caller([&] {
    while (!stop.load()) PelmorSDK::login();
  });
  // 20000 replacements while the other thread reads; each replaced callback releases its captured
  // string.
  for (int i = 0; i < 20000; ++i) {
    const std::string captured(64, static_cast<char>('a' + i % 26));  // held on the heap by the callback
    PelmorSDK::setLoginCallback([captured](const PLSDKResult<PLSDKUserInfo>& result) {
      // An empty error or an empty captured string aborts the child, so the parent sees a non-zero
      // exit code.
      if (result.error.empty() || captured.empty()) std::abort();
    });
  }
  // The thread is joined before returning, so it no longer runs when the stack variables it refers
  // to go away.
  stop = true;
  caller.join();
  return 0;
}

struct HostCase {
  const char* name;
  const char* mode;
};

const HostCase kHostCases[] = {
    {"RefusalsBeforeInit", "sdk_before_init"},
    {"LoginCallbackReplacedWhileRead", "sdk_callbacks_across_threads"},
};

class HostCallTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostCallTest, RunsInItsOwnProcess) {
  LocalWorld world;
  // These modes take no arguments.
  EXPECT_EQ(kit::ChildProcess::StartMode(GetParam().mode).Wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Calls, HostCallTest, ::testing::ValuesIn(kHostCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
