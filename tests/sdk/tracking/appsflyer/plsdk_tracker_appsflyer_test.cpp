// The AppsFlyer tracker and its provider: the session event's reserved name, events before a
// successful start, the user id handed on, and the dev key kept out of the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../base/log_capture.h"
#include "guid_text.h"
#include "kit/wait.h"
#include "sdk/tracking/appsflyer/plsdk_tracker_appsflyer_manager.h"
#include "sdk/tracking/appsflyer/plsdk_tracker_appsflyer_provider_api.h"
#include "tracking_service.h"

namespace {

using Json = nlohmann::json;
using PelmorSDKPC::PLSDKTrackerAppsflyerManager;
using PelmorSDKPC::PLSDKTrackerAppsflyerProviderApi;
using tracking_test::Kinds;
using tracking_test::TrackingService;

// Each case starts a provider in a fresh world and tracks one event with the same parameter
// object. The service must see first_open, which the provider posts at start, and then the event's
// kind. Only the exact lowercase "__plsdk_session" becomes a session; a different letter case or a
// trailing blank is posted as an in-app event under the name exactly as given.
TEST(PLSDKTrackerAppsflyerProviderApi, OnlyTheExactReservedNameIsASession) {
  struct Case {
    const char* name;
    std::string event;
    std::string post;
  };
  const std::vector<Case> cases = {
      {"the reserved name", "__plsdk_session", "session"},
      {"other letter case", "__PLSDK_SESSION", "inapp:__PLSDK_SESSION"},
      {"a trailing blank", "__plsdk_session ", "inapp:__plsdk_session "},
      {"any other name", "af_purchase", "inapp:af_purchase"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world and service for each case, so the case counts only its own two posts.
    kit::TempWorld world;
    TrackingService service(world);
    PLSDKTrackerAppsflyerProviderApi provider;
    ASSERT_TRUE(provider.initialize(tracking_test::kDevKey, tracking_test::kAppId));
    provider.trackEvent(c.event, {{"kept", "only for in-app events"}});
    // Shutdown comes after this wait, so both posts have reached the service when they are read.
    ASSERT_TRUE(kit::WaitUntil([&] { return service.posts().size() == 2; }));
    provider.shutdown();
    const auto posts = service.posts();
    EXPECT_EQ(Kinds(posts), (std::vector<std::string>{"first_open", c.post}));
    // Only in-app posts carry event_value; a session post leaves out the parameters it was given.
    EXPECT_EQ(posts[1].body.contains("event_value"), c.post != "session");
  }
}

TEST(PLSDKTrackerAppsflyerManager, EventsBeforeASuccessfulStartAreDropped) {
  kit::TempWorld world;
  TrackingService service(world);
  PelmorSDKPC::LogCapture log;
  {
    // The empty app id makes initialize fail, and everything after it must then do nothing.
    PLSDKTrackerAppsflyerManager tracker(tracking_test::kDevKey, "");
    EXPECT_FALSE(tracker.initialize());
    tracker.trackEvent("buy", Json::object());
    // With no successful start there is no AppsFlyer UID, only an empty string.
    EXPECT_EQ(tracker.getAppsflyerUID(), "");
  }
  EXPECT_TRUE(log.contains("Not initialized. Ignoring trackEvent: buy"));
  EXPECT_TRUE(log.contains("AppsFlyer Tracker instance destroyed."));
  // Not even first_open is posted when the start failed.
  EXPECT_TRUE(service.posts().empty());
}

TEST(PLSDKTrackerAppsflyerManager, AUserIdSetBeforeTheStartReachesThePosts) {
  kit::TempWorld world;
  TrackingService service(world);
  {
    PLSDKTrackerAppsflyerManager tracker(tracking_test::kDevKey, tracking_test::kAppId);
    // The id is set before initialize and must still reach posts built after the start.
    tracker.setUserID("u-7");
    ASSERT_TRUE(tracker.initialize());
    EXPECT_TRUE(tracking_test::IsGuidText(tracker.getAppsflyerUID())) << tracker.getAppsflyerUID();
    tracker.trackEvent("buy", Json::object());
    ASSERT_TRUE(kit::WaitUntil([&] { return service.posts().size() == 2; }));
  }
  // posts[1] is the buy event, the first post after first_open.
  EXPECT_EQ(service.posts()[1].body.value("customer_user_id", std::string()), "u-7");
}

// The dev key signs every post: the log shows it masked, never whole.
TEST(PLSDKTrackerAppsflyerManager, TheDevKeyIsNeverLogged) {
  kit::TempWorld world;
  TrackingService service(world);
  PelmorSDKPC::LogCapture log;
  {
    PLSDKTrackerAppsflyerManager tracker(tracking_test::kDevKey, tracking_test::kAppId);
    ASSERT_TRUE(tracker.initialize());
    tracker.trackEvent("__plsdk_session", Json::object());
    ASSERT_TRUE(kit::WaitUntil([&] { return service.posts().size() == 2; }));
  }
  EXPECT_TRUE(log.contains("AppsFlyer Tracker instance created with devKey: "));
  // Only the prefix of the creation line may appear; the full kDevKey must appear nowhere in the
  // captured log.
  EXPECT_FALSE(log.contains(tracking_test::kDevKey));
}

}  // namespace
