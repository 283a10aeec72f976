// The channel context at the launcher's exit: the channel hears of the exit, the update under way
// is stopped, the state loses its window before it is uninitialised, and goes with the context.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "context/context_world.h"
#include "kit/wait.h"

namespace GAMELAUNCHER {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

TEST(ChannelShutdownTest, ExitStopsTheUpdateAndDetachesThenUninitialisesTheChannel) {
  ContextWorld place;
  place.WriteInitData("9001");
  TestChannel channel;
  auto context = std::make_unique<ChannelContext>(place.host, place.Parts());
  context->ChooseChannel({channel.Entry("9001")});
  int code = 0;
  ASSERT_TRUE(context->Init(L"sguid-1", &code));
  channel.calls.clear();
  context->SetUpgradeHandler(place.StartStalledUpdate(context->gameConfig()));
  ASSERT_TRUE(kit::WaitUntil([&] { return place.PackageGets() == 1; }, 20s));

  context->NotifyChannelExit();
  context->Uninit();

  EXPECT_TRUE(kit::WaitUntil([&] { return place.updateResult == 101; }, 20s)) << "the update was stopped";
  EXPECT_EQ(channel.calls, (Strings{"OnExitApp", "SetLauncherWnd(null)", "Uninit"}));
  context.reset();
  EXPECT_EQ(channel.calls.back(), "state deleted");
}

}  // namespace
}  // namespace GAMELAUNCHER
