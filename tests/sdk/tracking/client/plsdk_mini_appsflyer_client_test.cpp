// The tracking client: the device id in the state file, the first_open request at start, reports
// refused before start, and the first_open outcome recorded at shutdown.
#include "sdk/tracking/client/plsdk_mini_appsflyer_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "guid_text.h"
#include "kit/wait.h"
#include "tracking_service.h"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using PelmorSDKPC::PLSDKMiniAppsflyerClient;
using tracking_test::Kinds;
using tracking_test::TrackingService;

// For each case, a state file is written before the client starts, or none is. A non-empty
// custom_device_id is kept only when the whole file reads cleanly: a number as the flag makes the
// client ignore the file, even with the id "abc". An empty id gets a fresh GUID but keeps
// first_open_sent. The first_open job is queued at start exactly when the stored flag is not true.
TEST(PLSDKMiniAppsflyerClient, TheStateFileGivesTheDeviceIdAndSparesTheFirstOpenRequest) {
  struct Case {
    const char* name;
    std::optional<std::string> state;  // nothing: no file
    bool keepsId;                      // the stored id "abc" is used
    bool storedSent;                   // "first_open_sent" in the file after start
    bool firstOpenQueuedAtStart;
  };
  const std::vector<Case> cases = {
      {"no file", std::nullopt, false, false, true},
      {"an id and first_open sent", R"({"custom_device_id": "abc", "first_open_sent": true})", true, true, false},
      {"an id only", R"({"custom_device_id": "abc"})", true, false, true},
      {"an empty id with first_open sent", R"({"custom_device_id": "", "first_open_sent": true})", false, true, false},
      {"a flag that is a number", R"({"custom_device_id": "abc", "first_open_sent": 1})", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TempWorld world;
    // HeldFirstOpen() is used so that a queued first_open can still be found in the queue file
    // when it is read below.
    TrackingService service(world, tracking_test::HeldFirstOpen());
    if (c.state) world.WriteFile("home/.config/PelmorSDK/appsflyer_state_id1234567.json", *c.state);
    PLSDKMiniAppsflyerClient client;
    // The device id is empty until initialize has run.
    EXPECT_EQ(client.getCustomDeviceId(), "") << "before initialize";
    ASSERT_TRUE(client.initialize(tracking_test::kDevKey, tracking_test::kAppId, "nativepc"));
    const std::string id = client.getCustomDeviceId();
    if (c.keepsId) {
      EXPECT_EQ(id, "abc");
    } else {
      EXPECT_TRUE(tracking_test::IsGuidText(id)) << id;
    }
    const std::optional<Json> state = tracking_test::ReadStateFile(world);
    ASSERT_TRUE(state);
    // The state file is rewritten at start with the id in use, fresh GUIDs included.
    EXPECT_EQ(state->value("custom_device_id", std::string()), id);
    EXPECT_EQ(state->value("first_open_sent", false), c.storedSent);
    // The queue file is read only after the client reports it saved, within 10 s.
    ASSERT_TRUE(client.waitUntilSaved(10s));
    const std::optional<Json> queue = tracking_test::ReadQueueFile(world);
    // A missing queue file counts as no first_open queued.
    EXPECT_EQ(queue && !queue->at("queue").empty(), c.firstOpenQueuedAtStart);
    client.shutdown();
  }
}

// Reports fail before initialize and after shutdown. initialize refuses an empty dev key and an
// empty third argument, and an in-app report needs a non-empty name.
TEST(PLSDKMiniAppsflyerClient, ReportsNeedAStartedClientAndAName) {
  kit::TempWorld world;
  TrackingService service(world);
  PLSDKMiniAppsflyerClient client;
  EXPECT_FALSE(client.reportSession());
  EXPECT_FALSE(client.reportInappEvent("buy", Json::object()));
  EXPECT_FALSE(client.initialize("", tracking_test::kAppId, "nativepc"));
  EXPECT_FALSE(client.initialize(tracking_test::kDevKey, tracking_test::kAppId, ""));
  ASSERT_TRUE(client.initialize(tracking_test::kDevKey, tracking_test::kAppId, "nativepc"));
  EXPECT_FALSE(client.reportInappEvent("", Json::object()));
  EXPECT_TRUE(client.reportInappEvent("buy", Json::object()));
  EXPECT_TRUE(client.reportSession());
  ASSERT_TRUE(kit::WaitUntil([&] { return service.posts().size() == 3; }));
  // The posts come in call order after the first_open from the start.
  EXPECT_EQ(Kinds(service.posts()), (std::vector<std::string>{"first_open", "inapp:buy", "session"}));
  client.shutdown();
  EXPECT_FALSE(client.reportSession()) << "after shutdown";
}

// The accepted first_open is marked in the queue file first and in the state file only at
// shutdown. A second shutdown leaves the state file byte for byte the same, and a later client
// that reads it posts no new first_open.
TEST(PLSDKMiniAppsflyerClient, ShutdownRecordsAnAcceptedFirstOpenOnce) {
  kit::TempWorld world;
  TrackingService service(world);
  PLSDKMiniAppsflyerClient client;
  ASSERT_TRUE(client.initialize(tracking_test::kDevKey, tracking_test::kAppId, "nativepc"));
  ASSERT_TRUE(kit::WaitUntil([&] {
    const auto queue = tracking_test::ReadQueueFile(world);
    return queue && queue->value("first_open_sent", false);
  }));
  // The default of true makes a missing flag fail this check too; only an explicit false passes.
  EXPECT_EQ(tracking_test::ReadStateFile(world)->value("first_open_sent", true), false)
      << "recorded at shutdown, not before";
  client.shutdown();
  EXPECT_EQ(tracking_test::ReadStateFile(world)->value("first_open_sent", false), true);
  const std::string written = kit::ReadFile(tracking_test::StateFilePath(world));
  client.shutdown();
  // The second shutdown must not rewrite the state file with different text.
  EXPECT_EQ(kit::ReadFile(tracking_test::StateFilePath(world)), written);
  PLSDKMiniAppsflyerClient again;
  ASSERT_TRUE(again.initialize(tracking_test::kDevKey, tracking_test::kAppId, "nativepc"));
  again.shutdown();
  // The whole run shows one post: the first client's first_open.
  EXPECT_EQ(Kinds(service.posts()), std::vector<std::string>{"first_open"});
}

// The customer id reaches the posts built after it was set, a logout's empty one included.
TEST(PLSDKMiniAppsflyerClient, TheCustomerIdGoesWithTheNextPosts) {
  kit::TempWorld world;
  TrackingService service(world);
  PLSDKMiniAppsflyerClient client;
  client.setCustomerUserId("u-1");
  ASSERT_TRUE(client.initialize(tracking_test::kDevKey, tracking_test::kAppId, "nativepc"));
  ASSERT_TRUE(client.reportInappEvent("login", Json::object()));
  // Waiting for the login post before changing the id keeps the two posts apart.
  ASSERT_TRUE(kit::WaitUntil([&] { return service.posts().size() == 2; }));
  client.setCustomerUserId("");
  ASSERT_TRUE(client.reportInappEvent("logout", Json::object()));
  ASSERT_TRUE(kit::WaitUntil([&] { return service.posts().size() == 3; }));
  client.shutdown();
  const auto posts = service.posts();
  EXPECT_EQ(posts[1].body.value("customer_user_id", std::string()), "u-1");
  // After the id is cleared, customer_user_id is left out of the post altogether rather than sent
  // empty.
  EXPECT_FALSE(posts[2].body.contains("customer_user_id"));
}

}  // namespace
