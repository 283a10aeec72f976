// The tracking files: names made from app ids.
#include "sdk/tracking/state/plsdk_tracking_files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using PelmorSDKPC::trackingFileNamePart;
using PelmorSDKPC::trackingFilePath;

// In these cases letters, digits, '.', '_' and '-' stay as they are, and every other byte becomes
// '%' and two upper-case hex digits. A zero byte and each byte of a multi-byte character are
// escaped one by one.
TEST(PLSDKTrackingFiles, AppIdsBecomeNamesThatStayInTheFolderAndNeverMeet) {
  struct Case {
    const char* name;
    std::string appId;
    std::string part;
  };
  const std::vector<Case> cases = {
      {"an ordinary id", "id1234567", "id1234567"},
      {"a package name", "com.pelmor.game_x-1", "com.pelmor.game_x-1"},
      {"a way up and out", "../../etc/passwd", "..%2F..%2Fetc%2Fpasswd"},
      {"a backslash", "a\\b", "a%5Cb"},
      {"a blank and a percent", "a b%", "a%20b%25"},
      {"a zero byte", std::string("a\0b", 3), "a%00b"},
      {"UTF-8", "\xC3\xA9", "%C3%A9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(trackingFileNamePart(c.appId), c.part);
  }
  // Because '%' is escaped too, "a%2Fb" and "a/b" give different parts, and each of these five
  // lookalikes gets a file of its own.
  const std::vector<std::string> alike = {"a/b", "a_b", "a%2Fb", "a%b", "a\\b"};
  std::set<std::string> parts;
  for (const std::string& appId : alike) parts.insert(trackingFileNamePart(appId));
  EXPECT_EQ(parts.size(), alike.size()) << "ids that differ keep files of their own";
  // The path is the folder, a slash, the prefix, the escaped part and ".json".
  EXPECT_EQ(trackingFilePath("/data/PelmorSDK", "appsflyer_queue_", "a/b"),
            "/data/PelmorSDK/appsflyer_queue_a%2Fb.json");
}

}  // namespace
