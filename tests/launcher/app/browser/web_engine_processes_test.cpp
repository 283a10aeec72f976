// Ending the browser-window library's engine: only the copy of this installation ends; another
// installation's, and one in a folder whose name merely begins like ours, keep running.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/app/browser/web_engine_processes.h"
#include "kit/child_process.h"
#include "kit/hall_stand_ins.h"
#include "kit/temp_world.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

std::string EngineFolder(const kit::TempWorld& world, const std::string& relative) {
  std::filesystem::create_directories(world.Path(relative));
  return std::filesystem::canonical(world.Path(relative)).string() + "/";
}

TEST(WebEngineProcesses, OnlyThisInstallationsEngineEnds) {
  kit::TempWorld world;
  const std::string ours = EngineFolder(world, "inst/app");
  kit::ChildProcess ourEngine = kit::ChildProcess::Start(kit::PlaceWebEngine(ours));
  kit::ChildProcess otherInstallation = kit::ChildProcess::Start(kit::PlaceWebEngine(EngineFolder(world, "other/app")));
  kit::ChildProcess sibling = kit::ChildProcess::Start(kit::PlaceWebEngine(EngineFolder(world, "inst/app-old")));

  EndWebEngines(Utf8ToWide(ours));

  EXPECT_TRUE(ourEngine.Wait().has_value()) << "this installation's engine ends";
  EXPECT_TRUE(otherInstallation.running()) << "another installation's engine";
  EXPECT_TRUE(sibling.running()) << "a sibling folder whose name begins like ours";
}

}  // namespace
}  // namespace GAMELAUNCHER
