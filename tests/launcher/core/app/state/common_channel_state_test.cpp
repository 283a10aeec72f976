// The common channel state: custom.dat, the start-up, the status, progress and description lines
// on a real launcher window, the anti-addiction notice and the URLs the game asks to open.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "core/app/state/common_channel_state.h"
#include "kit/placed_program.h"
#include "kit/services_process.h"
#include "kit/wait.h"
#include "state/channel_state_world.h"
#include "state/opened_url_log.h"

namespace GAMELAUNCHER {
namespace {

// Byte counts in MiB: 2 * kMiB is shown as "2.0M/S", and 500 * kMiB as "500.00MB".
constexpr int64_t kMiB = 1024 * 1024;

// custom.dat of exactly size bytes: an object with the title and a padding key.
std::string CustomDataOfSize(size_t size) {
  // The head is 28 characters and the tail 2, so size must be at least 30. For 4096 bytes the
  // padding is 4066 'x's.
  const std::string head = R"({"wnd_title":"Whole","pad":")";
  const std::string tail = R"("})";
  return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

// Every case that fails keeps the window visible and the title empty. Values of the wrong type
// keep the defaults while Init still succeeds, and wnd_visible hides the window only when it is 0.
TEST(CommonChannelStateInit, CustomDataTable) {
  struct Case {
    const char* name;
    std::optional<std::string> content;  // none: no file
    bool ok;
    int visible;
    std::wstring title;
  } cases[] = {
      {"missing", std::nullopt, false, 1, L""},
      {"empty", "", false, 1, L""},
      {"not JSON", "{wnd_title", false, 1, L""},
      {"an array", "[1]", false, 1, L""},
      {"exactly 4096 bytes, read whole", CustomDataOfSize(4096), true, 1, L"Whole"},
      {"4097 bytes, cut", CustomDataOfSize(4097), false, 1, L""},
      {"wrong types keep the defaults", R"({"wnd_visible":"0","wnd_title":5,"wnd_rc":[1]})", true, 1, L""},
      {"hidden", R"({"wnd_visible":0,"wnd_title":"T"})", true, 0, L"T"},
      {"any other number is visible", R"({"wnd_visible":7})", true, 1, L""},
  };
  // A new installation and state for each case, so one case's custom.dat never carries over to the
  // next. Uninit runs before the installation goes.
  for (const Case& c : cases) {
    ChannelStateWorld place;
    if (c.content) place.WriteCustomData(*c.content);
    TestChannelState state(place.Parts());
    EXPECT_EQ(state.Init(nullptr, std::make_shared<GameConfig>()), c.ok) << c.name;
    EXPECT_EQ(state.IsWndVisible(), c.visible) << c.name;
    ASSERT_TRUE(state.GetWndConfig()) << c.name;
    EXPECT_EQ(state.GetWndConfig()->wnd_title, c.title) << c.name;
    state.Uninit();
  }
}

TEST(CommonChannelStateInit, TheBaseCommandLineFailsAndAThreadThatCannotStartFailsInit) {
  ChannelStateWorld place;
  place.WriteCustomData("{}");
  CommonChannelState base(place.Parts());
  // The base class's HandleArgs makes Init fail, while TestChannelState overrides it to pass.
  EXPECT_FALSE(base.Init(nullptr, std::make_shared<GameConfig>())) << "every channel reads its own command line";
  base.Uninit();

  CommonChannelParts parts = place.Parts();
  // A startThread that throws system_error must make Init return false rather than let the
  // exception out of the test.
  parts.updater.startThread = [](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  TestChannelState state(parts);
  EXPECT_FALSE(state.Init(nullptr, std::make_shared<GameConfig>()));
}

TEST(CommonChannelStateInit, StartsTheUpdaterCheckOfThisInstallation) {
  ChannelStateWorld place;
  place.WriteCustomData("{}");
  const std::string record = place.world.Path("updater.json");
  // Points the updater's record at a file in the test world, which PatchInstallerRuns reads back.
  place.world.SetEnv("DV_PATCH_INSTALLER_RECORD", record);
  kit::PlaceProgram(DV_UPDATER_PROGRAM, place.exeDir() + "mqPatchr.exe");
  CommonChannelParts parts = place.Parts();
  // A zero pause replaces the hour that Parts sets, so the updater check runs at once.
  parts.updater.pause = std::chrono::milliseconds(0);
  TestChannelState state(parts);
  ASSERT_TRUE(state.Init(nullptr, std::make_shared<GameConfig>()));
  ASSERT_TRUE(kit::WaitUntil([&] { return !kit::PatchInstallerRuns(record).empty(); }));
  EXPECT_EQ(kit::PatchInstallerRuns(record)[0].args, std::vector<std::string>({"/frupgrade=2"}));
  state.Uninit();
}

class CommonChannelStateWindow : public testing::Test {
 protected:
  // place is declared before state and so exists when state is built from its parts. custom.dat is
  // written in the body because Init, called next, reads it.
  CommonChannelStateWindow() : state(place.Parts()) {
    place.WriteCustomData("{}");
    EXPECT_TRUE(state.Init(nullptr, config));
  }
  // The window is taken from the state before Uninit.
  ~CommonChannelStateWindow() override {
    state.SetLauncherWnd(nullptr);
    state.Uninit();
  }

  ChannelStateWorld place;
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  TestChannelState state;
};

// Index 9 keeps the description, and index 4 clears it. Index 30 shows no step but is still stored
// in config->status.
TEST_F(CommonChannelStateWindow, StatusSetsTheStepAndClearsTheDescriptionExceptWhileInstalling) {
  place.OpenWindow(state);
  struct Case {
    const char* name;
    uint16_t index;
    std::wstring step;
    bool keepsDescription;
  } cases[] = {
      {"installing keeps it", 9, L"Installing...", true},
      {"downloading clears it", 4, L"Downloading game...", false},
      {"an unknown index shows no step", 30, L"", false},
  };
  for (const Case& c : cases) {
    // The description is set again each round, so a clearing can be seen.
    state.SetDescTextNow(L"before");
    state.SetStatus(c.index);
    place.Settle();
    EXPECT_EQ(config->status, c.index) << c.name;
    EXPECT_EQ(place.Label(L"lab_step"), c.step) << c.name;
    EXPECT_EQ(place.Label(L"lab_desc"), c.keepsDescription ? L"before" : L"") << c.name;
  }
}

TEST_F(CommonChannelStateWindow, DownloadProgressShowsSpeedAndSizesOnlyInTheDownloadStates) {
  place.OpenWindow(state);
  // With status 4 the description becomes speed and sizes. 2 MiB/s gives "2.0M/S", and 500 of 1000
  // MiB gives "500.00MB/1000.00MB", after two blanks.
  state.SetStatus(4);
  state.OnDownloadSpeed(2 * kMiB);
  state.OnDownloadProgress(50, 1000 * kMiB, 500 * kMiB);
  place.Settle();
  EXPECT_EQ(place.Label(L"lab_desc"), L"2.0M/S  500.00MB/1000.00MB");
  EXPECT_EQ(place.Label(L"lab_progress"), L"50%");

  // Under status 12 the progress percentage and the config's byte counts still update, but the
  // description text is left as set.
  state.SetStatus(12);
  state.SetDescTextNow(L"connecting");
  state.OnDownloadProgress(60, 1000 * kMiB, 600 * kMiB);
  place.Settle();
  EXPECT_EQ(place.Label(L"lab_desc"), L"connecting");
  EXPECT_EQ(place.Label(L"lab_progress"), L"60%");
  EXPECT_EQ(config->doneBytes, 600 * kMiB);
  EXPECT_EQ(config->totalBytes, 1000 * kMiB);
}

TEST_F(CommonChannelStateWindow, ASpeedWithoutAWindowIsNotKept) {
  // With no window open the speed is not stored, so config->speed stays 0.
  state.OnDownloadSpeed(2 * kMiB);
  EXPECT_EQ(config->speed, 0);
}

TEST_F(CommonChannelStateWindow, ADescriptionRightAfterAnotherIsDropped) {
  place.OpenWindow(state);
  // The interval is process-wide: the first text passes once the last one of any state is old.
  ASSERT_TRUE(kit::WaitUntil([&] {
    state.SetDescText(L"first");
    place.Settle();
    return place.Label(L"lab_desc") == L"first";
  }));
  // Sent right after "first", so it falls inside the interval. The second Settle shows it was
  // dropped and is not waiting to appear.
  state.SetDescText(L"second");
  place.Settle();
  EXPECT_EQ(place.Label(L"lab_desc"), L"first") << "dropped, not delayed";
  place.Settle();
  EXPECT_EQ(place.Label(L"lab_desc"), L"first");
}

TEST_F(CommonChannelStateWindow, AntiAddictionNoticeByForbidStatus) {
  // Handle values that the test only compares as owners.
  place.host.mainWnd = reinterpret_cast<HWND>(0x42);
  struct Case {
    const char* name;
    std::string action;
    std::string params;
    std::optional<std::wstring> content;  // none: no box
  } cases[] = {
      {"per month under 16", "anti_intercept", R"({"forbid_status":3})",
       L"You are below age 16, due to anti-addiction regulations, you cannot pay more than 200 per month."},
      {"unknown status: an empty content", "anti_intercept", R"({"forbid_status":6})", L""},
      {"status 0", "anti_intercept", R"({"forbid_status":0})", std::nullopt},
      {"status -1", "anti_intercept", R"({"forbid_status":-1})", std::nullopt},
      {"status as text", "anti_intercept", R"({"forbid_status":"3"})", std::nullopt},
      {"not an object", "anti_intercept", R"([3])", std::nullopt},
      {"another action", "pay", R"({"forbid_status":3})", std::nullopt},
  };
  for (const Case& c : cases) {
    // Boxes are cleared for each case, so the count belongs to this call alone.
    place.host.boxes.clear();
    state.HandleAcMsg(c.action, c.params);
    ASSERT_EQ(place.host.boxes.size(), c.content ? 1u : 0u) << c.name;
    if (!c.content) continue;
    // Every notice has the title Notice, an OK button and no cancel button, the XML_MSGBOX skin,
    // and the main window as its owner.
    const ShownBox& notice = place.host.boxes[0];
    EXPECT_EQ(notice.content, *c.content) << c.name;
    EXPECT_EQ(notice.title, L"Notice") << c.name;
    EXPECT_EQ(notice.applyText, L"OK") << c.name;
    EXPECT_EQ(notice.cancelText, L"") << c.name;
    EXPECT_EQ(notice.skin, L"XML_MSGBOX") << c.name;
    EXPECT_EQ(notice.owner, place.host.mainWnd) << c.name;
  }
}

TEST_F(CommonChannelStateWindow, AntiAddictionNoticeIsOwnedByTheGamesWindowWhileTheGameRuns) {
  place.host.mainWnd = reinterpret_cast<HWND>(0x42);
  struct Case {
    const char* name;
    HWND gameWnd;
    HWND owner;
  } cases[] = {
      {"the game's window", reinterpret_cast<HWND>(0x43), reinterpret_cast<HWND>(0x43)},
      {"no game window: the launcher's", nullptr, reinterpret_cast<HWND>(0x42)},
  };
  for (const Case& c : cases) {
    place.host.boxes.clear();
    // The notice is owned by the game's window when the host reports one, and by the main window
    // otherwise.
    place.host.gameWnd = c.gameWnd;
    state.HandleAcMsg("anti_intercept", R"({"forbid_status":1})");
    ASSERT_EQ(place.host.boxes.size(), 1u) << c.name;
    EXPECT_EQ(place.host.boxes[0].owner, c.owner) << c.name;
  }
}

TEST_F(CommonChannelStateWindow, OnlyWebAddressesTheGameSendsAreOpened) {
  const OpenedUrlLog opened(place.world);
  // Only http and https addresses with something after the scheme are opened, in any letter case,
  // and passed on without decoding. Escaped schemes, files, other schemes, plain paths, empty
  // strings, arrays and non-strings are refused.
  const std::vector<OpenedUrlLog::Case> cases = {
      {"http", R"({"url":"http://example.test/a"})", "http://example.test/a"},
      {"https in capitals", R"({"url":"HTTPS://example.test/b"})", "HTTPS://example.test/b"},
      {"a nested address and a signature, not decoded",
       R"({"url":"https://pay.game.test/order?return=https%3A%2F%2Fgame.test%2Fback%3Fa%3D1%26b%3D2&sig=ab%2Bcd%3D%3D"})",
       "https://pay.game.test/order?return=https%3A%2F%2Fgame.test%2Fback%3Fa%3D1%26b%3D2&sig=ab%2Bcd%3D%3D"},
      {"an escaped scheme", R"({"url":"https%3A%2F%2Fexample.test%2Fc"})", nullptr},
      {"a local file", R"({"url":"file:///bin/sh"})", nullptr},
      {"another scheme", R"({"url":"mailto:someone@example.test"})", nullptr},
      {"a program path", R"({"url":"/bin/sh"})", nullptr},
      {"a scheme alone", R"({"url":"http://"})", nullptr},
      {"empty", R"({"url":""})", nullptr},
      {"an array", R"(["http://example.test/c"])", nullptr},
      {"not a string", R"({"url":5})", nullptr},
  };
  opened.ExpectOnlyTheirAddresses([this](const std::string& params) { state.OpenUrl(params, 0); }, cases,
                                  "http://marker.test/");
}

TEST_F(CommonChannelStateWindow, AVerifiedPlayerHidesTheLauncher) {
  // A verified player causes exactly one ExitApp call, with both exitNow and notifyChannel false.
  state.OnVerifySuccess();
  ASSERT_EQ(place.host.exits.size(), 1u);
  EXPECT_EQ(place.host.exits[0], std::make_pair(false, false));
}

}  // namespace
}  // namespace GAMELAUNCHER
