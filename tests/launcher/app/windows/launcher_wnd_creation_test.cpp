// The launcher window made from the chosen row of the channel table: handed to the channel
// state, which starts its action only once the window lives; a window that could not be made is
// deleted and the state told that there is none.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "context/context_world.h"

namespace GAMELAUNCHER {
namespace {

using Strings = std::vector<std::string>;

class LauncherWndCreationTest : public testing::Test {
 protected:
  // A started context on the test channel under "9001"; the game executable is "game.exe".
  std::unique_ptr<ChannelContext> Started() {
    place.WriteInitData("9001", R"("exe_name":"game.exe")");
    auto context = std::make_unique<ChannelContext>(place.host, place.Parts());
    context->ChooseChannel({channel.Entry("9001")});
    int code = 0;
    EXPECT_TRUE(context->Init(L"sguid-1", &code));
    channel.calls.clear();
    return context;
  }

  ContextWorld place;
  TestChannel channel;
};

TEST_F(LauncherWndCreationTest, TheWindowIsHandedToTheStateWhichThenActs) {
  std::unique_ptr<ChannelContext> context = Started();
  LauncherWndBase* window = context->CreateLauncherWnd();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindow(window->GetHWND()));
  EXPECT_EQ(channel.calls, (Strings{"window made", "CreateWnd", "SetLauncherWnd(window)", "OnAction"}));
  EXPECT_EQ(channel.configGiven, channel.wndConfig) << "the window gets the state's window settings";
  DestroyWindow(window->GetHWND());
  EXPECT_EQ(channel.calls.back(), "window deleted") << "the window owns itself";
}

TEST_F(LauncherWndCreationTest, AWindowThatCouldNotBeMadeIsDeletedAndTheStateHasNone) {
  channel.createWnd = false;
  std::unique_ptr<ChannelContext> context = Started();
  EXPECT_EQ(context->CreateLauncherWnd(), nullptr);
  EXPECT_EQ(channel.calls, (Strings{"window made", "CreateWnd", "window deleted", "SetLauncherWnd(null)"}));
}

TEST_F(LauncherWndCreationTest, TheIconIsTheGameExecutablesOnceItIsInstalled) {
  struct Case {
    const char* name;
    bool installed;
  };
  for (const Case& c : {Case{"first installation", false}, Case{"installed game", true}}) {
    SCOPED_TRACE(c.name);
    if (c.installed) place.world.WriteFile("inst/app/game/game.exe", "game");
    channel.createWnd = false;
    std::unique_ptr<ChannelContext> context = Started();
    context->CreateLauncherWnd();
    EXPECT_EQ(channel.iconAtCreation != nullptr, c.installed);
  }
}

TEST_F(LauncherWndCreationTest, AChannelWithoutAWindowGetsNone) {
  place.WriteInitData("9001");
  ChannelContext context(place.host, place.Parts());
  ChannelTableEntry entry = channel.Entry("9001");
  entry.newWnd = nullptr;
  context.ChooseChannel({entry});
  int code = 0;
  ASSERT_TRUE(context.Init(L"sguid-1", &code));
  channel.calls.clear();
  EXPECT_EQ(context.CreateLauncherWnd(), nullptr);
  EXPECT_TRUE(channel.calls.empty()) << "the state is not told anything";
}

}  // namespace
}  // namespace GAMELAUNCHER
