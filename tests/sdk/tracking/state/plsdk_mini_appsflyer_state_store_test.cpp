// The state file: what a load makes of each content, and the exact text a save writes.
#include "sdk/tracking/state/plsdk_mini_appsflyer_state_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/temp_world.h"
#include "sdk/base/files/plsdk_atomic_file.h"

namespace {

using PelmorSDKPC::PLSDKMiniAppsflyerStateStore;

// Each case starts from a store whose id is set to "before". An expected empty id therefore shows
// that every load resets the state, whether it fails, finds no file or finds no id member.
TEST(PLSDKMiniAppsflyerStateStore, ALoadReadsTheIdAndTheFlagOrStartsFresh) {
  struct Case {
    const char* name;
    // Nothing here means no file is written at all, and that case still loads as true with the
    // defaults.
    std::optional<std::string> content;  // nothing: no file
    bool loaded;
    std::string customDeviceId;
    bool firstOpenSent;
  };
  // Unknown members are ignored. A member of the wrong type, a root that is not an object, empty
  // text or text after the object makes the load return false with both fields at their defaults.
  const std::vector<Case> cases = {
      {"no file", std::nullopt, true, "", false},
      {"both members", R"({"custom_device_id": "abc", "first_open_sent": true})", true, "abc", true},
      {"extra members", R"({"custom_device_id": "abc", "first_open_sent": false, "x": 1})", true, "abc", false},
      {"an empty id with the flag", R"({"custom_device_id": "", "first_open_sent": true})", true, "", true},
      {"no members", "{}", true, "", false},
      {"a flag that is a number", R"({"custom_device_id": "abc", "first_open_sent": 1})", false, "", false},
      {"an id that is not a text", R"({"custom_device_id": 5})", false, "", false},
      {"an array", "[]", false, "", false},
      {"an empty file", "", false, "", false},
      {"text after the object", R"({"custom_device_id": "abc"} x)", false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TempWorld world;
    if (c.content) world.WriteFile("data/appsflyer_state_id1.json", *c.content);
    PLSDKMiniAppsflyerStateStore store;
    store.state().customDeviceId = "before";
    EXPECT_EQ(store.load(world.Path("data"), "id1"), c.loaded);
    EXPECT_EQ(store.state().customDeviceId, c.customDeviceId);
    EXPECT_EQ(store.state().firstOpenSent, c.firstOpenSent);
    // The path is built from the folder and the app id even when the load returns false.
    EXPECT_EQ(store.filePath(), world.Path("data") + "/appsflyer_state_id1.json");
  }
}

// Only the two known members are written, in a fixed order, with two-space indentation and no
// final newline, so the member "x" read from the file is dropped.
TEST(PLSDKMiniAppsflyerStateStore, ASaveWritesTheTwoMembersIndentedByTwo) {
  kit::TempWorld world;
  world.WriteFile("data/appsflyer_state_id1.json", R"({"custom_device_id": "abc", "first_open_sent": false, "x": 1})");
  PLSDKMiniAppsflyerStateStore store;
  ASSERT_TRUE(store.load(world.Path("data"), "id1"));
  // Only the flag changes, so the written id "abc" is the one the load read.
  store.state().firstOpenSent = true;
  ASSERT_TRUE(store.save());
  EXPECT_EQ(PelmorSDKPC::readWholeFile(store.filePath()),
            std::optional<std::string>("{\n  \"custom_device_id\": \"abc\",\n  \"first_open_sent\": true\n}"));
}

TEST(PLSDKMiniAppsflyerStateStore, NothingIsReadOrWrittenWithoutAnAppId) {
  kit::TempWorld world;
  PLSDKMiniAppsflyerStateStore store;
  EXPECT_FALSE(store.save()) << "before any load";
  // An empty app id fails the load and leaves the path empty, so the later save still has nowhere
  // to write.
  EXPECT_FALSE(store.load(world.Path("data"), ""));
  EXPECT_EQ(store.filePath(), "");
  EXPECT_FALSE(store.save());
}

}  // namespace

namespace {

// An app id from the configuration names a file in the data folder and nowhere else.
TEST(PLSDKMiniAppsflyerStateStore, AnAppIdThatLooksLikeAPathStaysInTheFolder) {
  kit::TempWorld world;
  PLSDKMiniAppsflyerStateStore store;
  world.WriteFile("data/sdk/other.json", "{}");
  // The id "../../escaped" becomes a single name part with each slash written as %2F, so the state
  // file stays inside data/sdk.
  ASSERT_TRUE(store.load(world.Path("data/sdk"), "../../escaped"));
  store.state().customDeviceId = "abc";
  ASSERT_TRUE(store.save());
  EXPECT_EQ(store.filePath(), world.Path("data/sdk") + "/appsflyer_state_..%2F..%2Fescaped.json");
  EXPECT_TRUE(PelmorSDKPC::readWholeFile(store.filePath()));
  // Nothing named escaped.json appears at the world root, two levels up from data/sdk.
  EXPECT_FALSE(PelmorSDKPC::readWholeFile(world.Path("escaped.json")));
}

}  // namespace
