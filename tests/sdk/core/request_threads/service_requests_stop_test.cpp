// The services' request threads against the services stand-in: the SDK's shutdown ends a request
// the service stalls, a host callback may shut the SDK down, and runs of requests leave no thread
// unjoined. The shutdown cases run the whole SDK in a child process of their own, as a host does.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "kit/child_process.h"
#include "kit/gate.h"
#include "kit/wait.h"
#include "sdk/base/http/plsdk_http_client.h"
#include "sdk/core/manager/plsdk_sdk_manager.h"
#include "sdk/core/services/plsdk_id_service_manager.h"
#include "sdk/core/session/plsdk_session.h"
#include "sdk_services_world.h"

namespace PelmorSDKPC {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

// What a child found wrong, one line each on stderr; the exit code is their number.
class Checks {
 public:
  void expect(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "check failed: %s\n", what);
    ++failed_;
  }
  int exitCode() const { return failed_; }

 private:
  int failed_ = 0;
};

std::string StallingExchangeRoutes() {
  return Json::array({{{"method", "POST"}, {"path", "/api/oauth2/token"}, {"replies", {{{"action", "stall"}}}}}})
      .dump();
}

std::string UserInfoRoutes() {
  return Json::array({{{"method", "GET"},
                       {"path", "/api/oauth2/user-info"},
                       {"replies", {{{"body", Json{{"user_id", 1001}, {"username", "Ann"}}.dump()}}}}}})
      .dump();
}

std::size_t RequestCount(SdkServicesWorld& world, const std::string& path) {
  const auto requests = world.services().requests();
  return std::count_if(requests.begin(), requests.end(), [&](const auto& request) { return request.path == path; });
}

// The SDK initialised through its manager from a configuration file on the stand-in (no tracker).
bool InitSdkManager(SdkServicesWorld& world) {
  const PLSDKConfig config = world.config();
  const Json configuration = {{"id_base_url", config.id_base_url},         {"id_app_key", config.id_app_key},
                              {"game_base_url", config.game_base_url},     {"web_auth_url", config.web_auth_url},
                              {"web_payment_url", config.web_payment_url}, {"appsflyer_dev_key", ""}};
  const std::string path = world.world().WriteFile("host/pelmor-service.json", configuration.dump());
  kit::Gate done;
  std::atomic<bool> succeeded{false};
  PLSDKSdkManager::getInstance()->init(path, [&](bool success, const std::string&) {
    succeeded = success;
    done.Open();
  });
  return done.Wait(20s) && succeeded;
}

KIT_CHILD_MODE(shutdown_during_stalled_exchange) {
  Checks checks;
  SdkServicesWorld world(StallingExchangeRoutes());
  if (!InitSdkManager(world)) return 100;
  PLSDKIdServiceManager& identity = *PLSDKIdServiceManager::getInstance();
  std::atomic<int> calls{0};
  identity.exchangeAuthCode(kTestCode, "n0nce", [&](const PLSDKResult<PLSDKUserInfo>&) { ++calls; });
  checks.expect(kit::WaitUntil([&] { return RequestCount(world, "/api/oauth2/token") == 1; }),
                "the exchange reached the service");

  const auto before = std::chrono::steady_clock::now();
  PLSDKSdkManager::getInstance()->shutdown();
  const auto took = std::chrono::steady_clock::now() - before;
  checks.expect(took < std::chrono::seconds(PLSDKRequestOptions{}.timeoutSec / 2),
                "shutdown did not wait for the transfer's own timeout");
  checks.expect(identity.liveRequestCount() == 0, "the exchange's thread is joined");
  checks.expect(calls == 0, "no callback before shutdown returned");
  // The stand-in going away ends a transfer still open, whose callback would come now.
  world.services().Stop();
  checks.expect(!kit::WaitUntil([&] { return calls > 0; }, 2s), "no callback after shutdown");
  return checks.exitCode();
}

KIT_CHILD_MODE(login_callback_shuts_the_sdk_down) {
  Checks checks;
  SdkServicesWorld world(UserInfoRoutes());
  PLSDKSdkManager& sdk = *PLSDKSdkManager::getInstance();
  PLSDKIdServiceManager& identity = *PLSDKIdServiceManager::getInstance();
  if (!InitSdkManager(world)) return 100;
  PLSDKSession::getInstance().setAccessToken(kTestToken);  // signed in: login asks for the user record
  std::atomic<int> calls{0};
  std::atomic<bool> succeeded{false};
  kit::Gate returned;
  sdk.setLoginCallback([&](const PLSDKResult<PLSDKUserInfo>& result) {
    ++calls;
    succeeded = result.success;
    sdk.shutdown();  // on the identity service's request thread
    returned.Open();
  });
  sdk.login();
  checks.expect(returned.Wait(20s), "shutdown in the callback returned");
  checks.expect(succeeded, "the user record came");
  checks.expect(!sdk.isInitialized(), "the SDK is shut down");
  identity.stopRequests();  // joins the callback's thread once it has ended
  checks.expect(identity.liveRequestCount() == 0, "the callback's thread is joined by the next stop");
  checks.expect(calls == 1, "one callback");

  // The SDK starts again and its requests run.
  if (!InitSdkManager(world)) return 101;
  PLSDKSession::getInstance().setAccessToken(kTestToken);
  kit::Gate again;
  sdk.setLoginCallback([&](const PLSDKResult<PLSDKUserInfo>& result) {
    succeeded = result.success;
    again.Open();
  });
  sdk.login();
  checks.expect(again.Wait(20s) && succeeded, "a login after the restart");
  sdk.shutdown();
  checks.expect(identity.liveRequestCount() == 0, "joined by the second shutdown");
  return checks.exitCode();
}

struct ShutdownCase {
  const char* name;
  const char* mode;
};

void PrintTo(const ShutdownCase& c, std::ostream* out) { *out << c.name; }

class ShutdownWithRequestsTest : public ::testing::TestWithParam<ShutdownCase> {};

TEST_P(ShutdownWithRequestsTest, EndsCleanlyInItsOwnProcess) {
  EXPECT_EQ(kit::ChildProcess::StartMode(GetParam().mode).Wait(60s), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sdk, ShutdownWithRequestsTest,
    ::testing::Values(ShutdownCase{"DuringAStalledTokenExchange", "shutdown_during_stalled_exchange"},
                      ShutdownCase{"FromTheLoginCallback", "login_callback_shuts_the_sdk_down"}),
    [](const ::testing::TestParamInfo<ShutdownCase>& param) { return std::string(param.param.name); });

struct RunCase {
  const char* name;
  bool oneAfterAnother;  // else all started at once
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class RequestRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RequestRunTest, LeavesNoThreadUnjoined) {
  constexpr int kRequests = 16;
  SdkServicesWorld world(UserInfoRoutes());
  world.InitSdk();
  PLSDKSession::getInstance().setAccessToken(kTestToken);
  PLSDKIdServiceManager& identity = *PLSDKIdServiceManager::getInstance();
  std::atomic<int> answered{0};
  std::size_t mostLive = 0;
  for (int i = 0; i < kRequests; ++i) {
    identity.getUserBasicInfo([&](const PLSDKResult<PLSDKUserInfo>& result) {
      if (result.success) ++answered;
    });
    mostLive = std::max(mostLive, identity.liveRequestCount());
    if (GetParam().oneAfterAnother) {
      ASSERT_TRUE(kit::WaitUntil([&] { return answered == i + 1; }));
    }
  }
  ASSERT_TRUE(kit::WaitUntil([&] { return answered == kRequests; }));
  // One request running and, at most, the one before it still ending.
  if (GetParam().oneAfterAnother) {
    EXPECT_LE(mostLive, 2u);
  }
  identity.stopRequests();
  EXPECT_EQ(identity.liveRequestCount(), 0u);
  EXPECT_EQ(answered, kRequests);
}

INSTANTIATE_TEST_SUITE_P(Identity, RequestRunTest,
                         ::testing::Values(RunCase{"OneAfterAnother", true}, RunCase{"AllAtOnce", false}),
                         [](const ::testing::TestParamInfo<RunCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace PelmorSDKPC
