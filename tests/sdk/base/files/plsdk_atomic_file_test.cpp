// Whole-file writes that never leave a file cut short, and the reads that go with them.
#include "sdk/base/files/plsdk_atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/temp_world.h"

namespace {

using PelmorSDKPC::readWholeFile;
using PelmorSDKPC::writeFileAtomically;

TEST(PLSDKAtomicFile, AWriteReplacesTheWholeFileAndLeavesNothingBeside) {
  kit::TempWorld world;
  const std::string path = world.WriteFile("data/state.json", std::string(5000, 'x'));
  EXPECT_EQ(writeFileAtomically(path, "{}"), "");
  EXPECT_EQ(readWholeFile(path), std::optional<std::string>("{}"));
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(world.Path("data"))) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"state.json"});
  EXPECT_NE(writeFileAtomically(world.root() + "/none/state.json", "{}"), "") << "a folder that is not there";
  EXPECT_EQ(readWholeFile(world.root() + "/none/state.json"), std::nullopt);
}

// Writes args[1] over args[0] while the process may not make files larger than 64 bytes, as a
// full disk or a crash would stop a write midway.
KIT_CHILD_MODE(atomic_write_cut_short) {
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{64, 64};
  setrlimit(RLIMIT_FSIZE, &limit);
  return writeFileAtomically(args.at(0), args.at(1)).empty() ? 0 : 1;
}

TEST(PLSDKAtomicFile, AWriteStoppedMidwayLeavesTheOldContent) {
  kit::TempWorld world;
  const std::string old = R"({"first_open_sent":true,"queue":[]})";
  const std::string path = world.WriteFile("appsflyer_queue_id1.json", old);
  kit::ChildProcess child = kit::ChildProcess::StartMode("atomic_write_cut_short", {path, std::string(4096, ' ')});
  EXPECT_EQ(child.Wait(), 1) << "the write cannot end";
  EXPECT_EQ(readWholeFile(path), std::optional<std::string>(old));
}

}  // namespace
