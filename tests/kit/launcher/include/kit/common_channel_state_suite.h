// What every channel state inherits from CommonChannelState, as a typed suite: custom.dat's base
// keys, the updater check, the status, progress and description lines on a launcher window, the
// anti-addiction notice, the addresses the game asks to open, the verified player's exit and the
// game's relaunch. A channel's tests run it for their state and test only what the channel adds:
//
//   #include "kit/common_channel_state_suite.h"
//   INSTANTIATE_TYPED_TEST_SUITE_P(MyChannel, InheritedChannelBehaviour, GAMELAUNCHER::MyChannelState);
//
// in one file of the test executable (the suite is defined where it is included). A state whose
// Init needs more than a plain configuration (a command line, a context) specialises
// kit::ChannelStateStart.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/state/common_channel_state.h"
#include "kit/channel_state_world.h"
#include "kit/installation.h"
#include "kit/opened_url_log.h"
#include "kit/placed_program.h"
#include "kit/services_process.h"
#include "kit/wait.h"
#include "support/shell/url_opening.h"

namespace kit {

// How the suite starts a state of the channel: Init without a context. A channel whose window
// always shows sets readsVisible false; one whose window never shows also specialises
// kFixedWndVisible to 0.
template <class State>
struct ChannelStateStart {
  static constexpr bool readsVisible = true;
  static bool Init(State& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    return state.Init(nullptr, std::move(config));
  }
};

template <class State>
inline constexpr int kFixedWndVisible = 1;

// A channel that ignores the addresses its game asks to open specialises it to false.
template <class State>
inline constexpr bool kOpensGameAddresses = true;

// custom.dat of exactly size bytes: an object with the title and a padding key.
inline std::string CustomDataOfSize(size_t size) {
  const std::string head = R"({"wnd_title":"Whole","pad":")";
  const std::string tail = R"("})";
  return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

// A started state of the channel in a ChannelStateWorld (custom.dat "{}").
template <class State>
class InheritedChannelBehaviour : public testing::Test {
 protected:
  InheritedChannelBehaviour() : state(place.Parts()) {
    place.WriteCustomData("{}");
    EXPECT_TRUE(ChannelStateStart<State>::Init(state, config));
  }
  ~InheritedChannelBehaviour() override {
    state.SetLauncherWnd(nullptr);
    state.Uninit();
  }

  ChannelStateWorld place;
  std::shared_ptr<GAMELAUNCHER::GameConfig> config = std::make_shared<GAMELAUNCHER::GameConfig>();
  State state;
};

TYPED_TEST_SUITE_P(InheritedChannelBehaviour);

TYPED_TEST_P(InheritedChannelBehaviour, CustomDataTable) {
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
  for (const Case& c : cases) {
    ChannelStateWorld fresh;
    if (c.content) fresh.WriteCustomData(*c.content);
    TypeParam started(fresh.Parts());
    EXPECT_EQ(ChannelStateStart<TypeParam>::Init(started, std::make_shared<GAMELAUNCHER::GameConfig>()), c.ok)
        << c.name;
    EXPECT_EQ(started.IsWndVisible(),
              ChannelStateStart<TypeParam>::readsVisible ? c.visible : kFixedWndVisible<TypeParam>)
        << c.name;
    ASSERT_TRUE(started.GetWndConfig()) << c.name;
    EXPECT_EQ(started.GetWndConfig()->wnd_title, c.title) << c.name;
    started.Uninit();
  }
}

TYPED_TEST_P(InheritedChannelBehaviour, StartsTheUpdaterCheckOfThisInstallation) {
  ChannelStateWorld fresh;
  fresh.WriteCustomData("{}");
  const std::string record = fresh.world.Path("updater.json");
  fresh.world.SetEnv("DV_PATCH_INSTALLER_RECORD", record);
  PlaceProgram(UpdaterProgramPath(), fresh.exeDir() + "mqPatchr.exe");
  GAMELAUNCHER::CommonChannelParts parts = fresh.Parts();
  parts.updater.pause = std::chrono::milliseconds(0);
  TypeParam started(parts);
  ASSERT_TRUE(ChannelStateStart<TypeParam>::Init(started, std::make_shared<GAMELAUNCHER::GameConfig>()));
  ASSERT_TRUE(WaitUntil([&] { return !PatchInstallerRuns(record).empty(); }));
  EXPECT_EQ(PatchInstallerRuns(record)[0].args, std::vector<std::string>({"/frupgrade=2"}));
  started.Uninit();
}

TYPED_TEST_P(InheritedChannelBehaviour, StatusSetsTheStepAndClearsTheDescriptionExceptWhileInstalling) {
  this->place.OpenWindow(this->state);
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
    this->state.SetDescTextNow(L"before");
    this->state.SetStatus(c.index);
    this->place.Settle();
    EXPECT_EQ(this->config->status, c.index) << c.name;
    EXPECT_EQ(this->place.Label(L"lab_step"), c.step) << c.name;
    EXPECT_EQ(this->place.Label(L"lab_desc"), c.keepsDescription ? L"before" : L"") << c.name;
  }
}

TYPED_TEST_P(InheritedChannelBehaviour, DownloadProgressShowsSpeedAndSizesOnlyInTheDownloadStates) {
  constexpr int64_t kMiB = 1024 * 1024;
  this->place.OpenWindow(this->state);
  this->state.SetStatus(4);
  this->state.OnDownloadSpeed(2 * kMiB);
  this->state.OnDownloadProgress(50, 1000 * kMiB, 500 * kMiB);
  this->place.Settle();
  EXPECT_EQ(this->place.Label(L"lab_desc"), L"2.0M/S  500.00MB/1000.00MB");
  EXPECT_EQ(this->place.Label(L"lab_progress"), L"50%");

  this->state.SetStatus(12);
  this->state.SetDescTextNow(L"connecting");
  this->state.OnDownloadProgress(60, 1000 * kMiB, 600 * kMiB);
  this->place.Settle();
  EXPECT_EQ(this->place.Label(L"lab_desc"), L"connecting");
  EXPECT_EQ(this->place.Label(L"lab_progress"), L"60%");
  EXPECT_EQ(this->config->doneBytes, 600 * kMiB);
  EXPECT_EQ(this->config->totalBytes, 1000 * kMiB);
}

TYPED_TEST_P(InheritedChannelBehaviour, ASpeedWithoutAWindowIsNotKept) {
  this->state.OnDownloadSpeed(2 * 1024 * 1024);
  EXPECT_EQ(this->config->speed, 0);
}

TYPED_TEST_P(InheritedChannelBehaviour, ADescriptionRightAfterAnotherIsDropped) {
  this->place.OpenWindow(this->state);
  // The interval is process-wide: a first text passes once the last one of any state is old. A
  // pair whose second call came later than the interval (a busy machine) tells nothing, and is
  // tried again.
  int attempt = 0;
  std::wstring first;
  ASSERT_TRUE(WaitUntil(
      [&] {
        first = L"first " + std::to_wstring(++attempt);
        const auto before = std::chrono::steady_clock::now();
        this->state.SetDescText(first);
        this->state.SetDescText(L"second");
        const bool inTime =
            std::chrono::steady_clock::now() - before < GAMELAUNCHER::CommonChannelState::kDescTextInterval;
        this->place.Settle();
        return inTime && this->place.Label(L"lab_desc") == first;
      },
      std::chrono::seconds(30)));
  this->place.Settle();
  EXPECT_EQ(this->place.Label(L"lab_desc"), first) << "dropped, not delayed";
}

TYPED_TEST_P(InheritedChannelBehaviour, AntiAddictionNoticeByForbidStatus) {
  RecordingChannelHost& host = this->place.host;
  host.mainWnd = reinterpret_cast<HWND>(0x42);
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
    host.boxes.clear();
    this->state.HandleAcMsg(c.action, c.params);
    ASSERT_EQ(host.boxes.size(), c.content ? 1u : 0u) << c.name;
    if (!c.content) continue;
    const ShownBox& notice = host.boxes[0];
    EXPECT_EQ(notice.content, *c.content) << c.name;
    EXPECT_EQ(notice.title, L"Notice") << c.name;
    EXPECT_EQ(notice.applyText, L"OK") << c.name;
    EXPECT_EQ(notice.cancelText, L"") << c.name;
    EXPECT_EQ(notice.skin, L"XML_MSGBOX") << c.name;
    EXPECT_EQ(notice.owner, host.mainWnd) << c.name;
  }
}

TYPED_TEST_P(InheritedChannelBehaviour, AntiAddictionNoticeIsOwnedByTheGamesWindowWhileTheGameRuns) {
  RecordingChannelHost& host = this->place.host;
  host.mainWnd = reinterpret_cast<HWND>(0x42);
  struct Case {
    const char* name;
    HWND gameWnd;
    HWND owner;
  } cases[] = {
      {"the game's window", reinterpret_cast<HWND>(0x43), reinterpret_cast<HWND>(0x43)},
      {"no game window: the launcher's", nullptr, reinterpret_cast<HWND>(0x42)},
  };
  for (const Case& c : cases) {
    host.boxes.clear();
    host.gameWnd = c.gameWnd;
    this->state.HandleAcMsg("anti_intercept", R"({"forbid_status":1})");
    ASSERT_EQ(host.boxes.size(), 1u) << c.name;
    EXPECT_EQ(host.boxes[0].owner, c.owner) << c.name;
  }
}

// An address that starts with its web scheme opens as the game wrote it; any other is decoded
// once, and opens when that gives a web address.
TYPED_TEST_P(InheritedChannelBehaviour, OnlyWebAddressesTheGameSendsAreOpened) {
  const OpenedUrlLog opened(this->place.world);
  const std::vector<OpenedUrlLog::Case> cases = {
      {"http", R"({"url":"http://example.test/a"})", "http://example.test/a"},
      {"https in capitals", R"({"url":"HTTPS://example.test/b"})", "HTTPS://example.test/b"},
      {"a nested address and a signature, not decoded",
       R"({"url":"https://pay.game.test/order?return=https%3A%2F%2Fgame.test%2Fback%3Fa%3D1%26b%3D2&sig=ab%2Bcd%3D%3D"})",
       "https://pay.game.test/order?return=https%3A%2F%2Fgame.test%2Fback%3Fa%3D1%26b%3D2&sig=ab%2Bcd%3D%3D"},
      {"an escaped page, as the game wrote it", R"({"url":"https://help.example/a%20b%3Fc"})",
       "https://help.example/a%20b%3Fc"},
      {"fully encoded", R"({"url":"https%3A%2F%2Fexample.test%2Fc"})", "https://example.test/c"},
      {"fully encoded in lower case and capitals", R"({"url":"HTTP%3a%2f%2fexample.test%2fd"})",
       "HTTP://example.test/d"},
      {"fully encoded with blanks as %20 and plus signs", R"({"url":"http%3A%2F%2Fe2e.invalid%2Fp%20q+r"})",
       "http://e2e.invalid/p q r"},
      {"fully encoded with an encoded address inside, decoded once",
       R"({"url":"https%3A%2F%2Fpay.game.test%2Forder%3Freturn%3Dhttps%253A%252F%252Fgame.test%252Fback"})",
       "https://pay.game.test/order?return=https%3A%2F%2Fgame.test%2Fback"},
      {"an encoded local file", R"({"url":"file%3A%2F%2F%2Fbin%2Fsh"})", nullptr},
      {"an encoded scheme alone", R"({"url":"https%3A%2F%2F"})", nullptr},
      {"a script", R"j({"url":"javascript:alert(1)"})j", nullptr},
      {"an encoded script", R"j({"url":"javascript%3Aalert(%22http%3A%2F%2Fx%22)"})j", nullptr},
      {"a local file", R"({"url":"file:///bin/sh"})", nullptr},
      {"another scheme", R"({"url":"mailto:someone@example.test"})", nullptr},
      {"an application's scheme", R"({"url":"com.epicgames.launcher://store"})", nullptr},
      {"a program path", R"({"url":"/bin/sh"})", nullptr},
      {"a scheme alone", R"({"url":"http://"})", nullptr},
      {"empty", R"({"url":""})", nullptr},
      {"missing", R"({"page":"https://pay.example/"})", nullptr},
      {"an array", R"(["http://example.test/c"])", nullptr},
      {"not a string", R"({"url":5})", nullptr},
      {"a url list", R"({"url":["https://pay.example/"]})", nullptr},
      {"not JSON", R"(https://pay.example/)", nullptr},
  };
  if (!kOpensGameAddresses<TypeParam>) {
    // Nothing of the game's opens; a marker opened after them shows they had their time.
    for (const OpenedUrlLog::Case& c : cases) this->state.OpenUrl(c.params, 0);
    GAMELAUNCHER::OpenWebAddress("http://marker.test/after");
    ASSERT_TRUE(opened.WaitForAll({"http://marker.test/after"}));
    EXPECT_EQ(opened.Urls(), std::vector<std::string>{"http://marker.test/after"});
    return;
  }
  opened.ExpectOnlyTheirAddresses([this](const std::string& params) { this->state.OpenUrl(params, 0); }, cases,
                                  "http://marker.test/");
}

TYPED_TEST_P(InheritedChannelBehaviour, AVerifiedPlayerHidesTheLauncher) {
  this->state.OnVerifySuccess();
  EXPECT_EQ(this->place.host.exits, (std::vector<ExitRequest>{{false, false}}));
}

TYPED_TEST_P(InheritedChannelBehaviour, TheGamesRelaunchRestartsTheLauncherWithoutArguments) {
  // What the channel's start asked of the host stays as it was.
  std::vector<std::string> expected = this->place.host.calls;
  expected.push_back("RestartApp()");
  this->state.Relaunch();
  EXPECT_EQ(this->place.host.calls, expected);
}

REGISTER_TYPED_TEST_SUITE_P(InheritedChannelBehaviour, CustomDataTable, StartsTheUpdaterCheckOfThisInstallation,
                            StatusSetsTheStepAndClearsTheDescriptionExceptWhileInstalling,
                            DownloadProgressShowsSpeedAndSizesOnlyInTheDownloadStates, ASpeedWithoutAWindowIsNotKept,
                            ADescriptionRightAfterAnotherIsDropped, AntiAddictionNoticeByForbidStatus,
                            AntiAddictionNoticeIsOwnedByTheGamesWindowWhileTheGameRuns,
                            OnlyWebAddressesTheGameSendsAreOpened, AVerifiedPlayerHidesTheLauncher,
                            TheGamesRelaunchRestartsTheLauncherWithoutArguments);

}  // namespace kit
