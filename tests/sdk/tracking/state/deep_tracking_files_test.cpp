// Tracking files nested past the depth limit: each would overflow the stack at every start where
// its value is copied or written, so each is read as corrupt and starts fresh.
#include <gtest/gtest.h>

#include <string>

#include "../../base/nested_json.h"
#include "kit/temp_world.h"
#include "sdk/tracking/dispatcher/plsdk_mini_appsflyer_job.h"
#include "sdk/tracking/state/plsdk_mini_appsflyer_state_store.h"

namespace PelmorSDKPC {
namespace {

TEST(DeepTrackingFiles, AQueueFileWithDeepEventParamsIsCorrupt) {
  for (const std::size_t levels : {std::size_t{20000}, std::size_t{100000}}) {
    SCOPED_TRACE(levels);
    const std::string text =
        R"({"first_open_sent": true, "queue": [{"type": "inapp", "event_name": "buy", "event_params": )" +
        NestedJsonArrays(levels) + "}]}";
    const PLSDKMiniAppsflyerQueueFileRead read = parseQueueFile(text, 1700000000000, 500, 4);
    EXPECT_NE(read.error.find("nested deeper than"), std::string::npos) << read.error;
    EXPECT_TRUE(read.file.queue.empty());
    EXPECT_FALSE(read.file.firstOpenSent);
  }
}

TEST(DeepTrackingFiles, AStateFileNestedPastTheLimitIsCorrupt) {
  kit::TempWorld world;
  world.WriteFile("data/appsflyer_state_id1.json",
                  R"({"custom_device_id": "abc", "first_open_sent": true, "x": )" + NestedJsonArrays(100000) + "}");
  PLSDKMiniAppsflyerStateStore store;
  EXPECT_FALSE(store.load(world.Path("data"), "id1"));
  EXPECT_EQ(store.state().customDeviceId, "");
  EXPECT_FALSE(store.state().firstOpenSent);
}

}  // namespace
}  // namespace PelmorSDKPC
