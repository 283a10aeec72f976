// Message 514 against a real update run whose package download stalls at a real services process:
// the download under way ends and the run goes on with its next attempt, long before the stall
// limit would have ended it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "context/context_world.h"
#include "core/app/context/channel_messages.h"
#include "kit/wait.h"

namespace GAMELAUNCHER {
namespace {

using namespace std::chrono_literals;

TEST(DownloadStallTest, StallMessageEndsOnlyTheDownloadUnderWay) {
  ContextWorld place;
  auto config = std::make_shared<GameConfig>();
  config->gameId = "408";
  config->opId = "3501";
  std::shared_ptr<IncreUpgradeHandler> handler = place.StartStalledUpdate(config);
  ChannelContext context(place.host, place.Parts());
  context.SetUpgradeHandler(handler);
  ASSERT_TRUE(kit::WaitUntil([&] { return place.PackageGets() == 1; }, 20s));

  Deliver(context.notifyWnd(), kDownloadStallMessage);

  EXPECT_TRUE(kit::WaitUntil([&] { return place.PackageGets() == 2; }, 20s))
      << "the stalled download ended and the next attempt began";
  EXPECT_EQ(place.updateResult, -1) << "the run itself goes on";
  handler->Stop();
  EXPECT_TRUE(kit::WaitUntil([&] { return place.updateResult == 101; }, 20s));
}

}  // namespace
}  // namespace GAMELAUNCHER
