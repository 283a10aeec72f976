// The tracking files: names made from app ids, and writes that never leave a file cut short.
#include "sdk/tracking/state/plsdk_tracking_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/temp_world.h"

namespace {

using PelmorSDKPC::readTrackingFile;
using PelmorSDKPC::trackingFileNamePart;
using PelmorSDKPC::trackingFilePath;
using PelmorSDKPC::writeTrackingFileAtomically;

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
  const std::vector<std::string> alike = {"a/b", "a_b", "a%2Fb", "a%b", "a\\b"};
  std::set<std::string> parts;
  for (const std::string& appId : alike) parts.insert(trackingFileNamePart(appId));
  EXPECT_EQ(parts.size(), alike.size()) << "ids that differ keep files of their own";
  EXPECT_EQ(trackingFilePath("/data/PelmorSDK", "appsflyer_queue_", "a/b"),
            "/data/PelmorSDK/appsflyer_queue_a%2Fb.json");
}

TEST(PLSDKTrackingFiles, AWriteReplacesTheWholeFileAndLeavesNothingBeside) {
  kit::TempWorld world;
  const std::string path = world.WriteFile("data/state.json", std::string(5000, 'x'));
  EXPECT_EQ(writeTrackingFileAtomically(path, "{}"), "");
  EXPECT_EQ(readTrackingFile(path), std::optional<std::string>("{}"));
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(world.Path("data"))) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"state.json"});
  EXPECT_NE(writeTrackingFileAtomically(world.root() + "/none/state.json", "{}"), "") << "a folder that is not there";
  EXPECT_EQ(readTrackingFile(world.root() + "/none/state.json"), std::nullopt);
}

// Writes args[1] over args[0] while the process may not make files larger than 64 bytes, as a
// full disk or a crash would stop a write midway.
KIT_CHILD_MODE(tracking_write_cut_short) {
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{64, 64};
  setrlimit(RLIMIT_FSIZE, &limit);
  return writeTrackingFileAtomically(args.at(0), args.at(1)).empty() ? 0 : 1;
}

TEST(PLSDKTrackingFiles, AWriteStoppedMidwayLeavesTheOldContent) {
  kit::TempWorld world;
  const std::string old = R"({"first_open_sent":true,"queue":[]})";
  const std::string path = world.WriteFile("appsflyer_queue_id1.json", old);
  kit::ChildProcess child = kit::ChildProcess::StartMode("tracking_write_cut_short", {path, std::string(4096, ' ')});
  EXPECT_EQ(child.Wait(), 1) << "the write cannot end";
  EXPECT_EQ(readTrackingFile(path), std::optional<std::string>(old));
}

}  // namespace
