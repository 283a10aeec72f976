// The hall launcher windows, every hall channel's row on the repository's skins: the skin and
// class, the picture buttons, the close button's kind, the title bar's close that is ignored,
// the hidden 360 window, the hall link's messages driving the start and the disconnect notice, and
// each linked hall's own answer to its link's failure.
#include "channels/shared/windows/hall_launcher_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "UIlib.h"
#include "channels/halls/guangfan/guangfan_settings.h"
#include "channels/halls/hall2144/hall2144_settings.h"
#include "channels/halls/hall2144_flash/hall2144_flash_settings.h"
#include "channels/halls/lenovo/lenovo_settings.h"
#include "channels/halls/qihoo360_engine/engine360_settings.h"
#include "channels/halls/qihoo360_hall/hall360_settings.h"
#include "channels/halls/swjoy/swjoy_settings.h"
#include "channels/halls/tencent_lobby/tencent_lobby_settings.h"
#include "channels/halls/wangyou/wangyou_settings.h"
#include "channels/halls/xinyou173/xinyou173_settings.h"
#include "channels/home/dravon_web/dravon_web_settings.h"
#include "channels/home/dravonpc/dravonpc_settings.h"
#include "channels/home/dvt3/dvt3_settings.h"
#include "channels/home/kovex/kovex_settings.h"
#include "channels/home/mobile_game/mobile_game_settings.h"
#include "channels/home/veltrove/veltrove_settings.h"
#include "channels/store/dmm/dmm_settings.h"
#include "channels/store/ms_store/ms_store_settings.h"
#include "channels/store/r2games/r2games_settings.h"
#include "core/app/app/exit_codes.h"
#include "core/app/windows/window_messages.h"
#include "kit/message_pump.h"
#include "kit/opened_url_log.h"
#include "kit/recording_channel_host.h"
#include "kit/skinned_installation.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

namespace Inspect = DuiLib::Inspect;
using std::chrono::milliseconds;

// Several periods of the 50 ms retry timer: a timer left running would start the program again.
constexpr milliseconds kHallQuietTime{300};

constexpr RECT kHallCloseRect{600, 0, 628, 28};

class HallWndPlace : public kit::SkinnedInstallation {
 public:
  ~HallWndPlace() { CloseWindow(); }

  HallLauncherWnd* Open(const HallWndRow& row, WndConfig config) {
    auto* window = new HallLauncherWnd(row, kHallNoticeReactions, &app);
    EXPECT_TRUE(window->CreateWnd(std::make_shared<WndConfig>(std::move(config))));
    hwnd = window->GetHWND();
    // The skin's "windowinit" comes through the queue; the close button's place shows it ran.
    EXPECT_TRUE(kit::PumpUntil([&] {
      const std::optional<Inspect::ControlState> close = Inspect::ReadControl(hwnd, L"closebtn");
      return close && close->pos.left == kHallCloseRect.left && close->pos.right == kHallCloseRect.right;
    }));
    return window;
  }

  // What is queued is handled first, however long this thread waited for a core; then the time
  // lets the timers tick.
  void PumpFor(milliseconds time) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    const auto end = std::chrono::steady_clock::now() + time;
    kit::PumpUntil([&] { return std::chrono::steady_clock::now() >= end; }, time + std::chrono::seconds(1));
  }

  bool Shown(const wchar_t* control) const {
    const std::optional<Inspect::ControlState> state = Inspect::ReadControl(hwnd, control);
    return state && state->shown;
  }

  kit::RecordingChannelHost app;
};

WndConfig HallTestConfig() {
  WndConfig config;
  config.wnd_visible = 1;
  config.wnd_title = L"Dravon";
  config.wnd_close_rc = kHallCloseRect;
  config.wnd_btn_service_rc = {10, 20, 110, 50};
  config.wnd_btn_joinqq_rc = {120, 20, 180, 60};
  config.service_url = "https://service.example/";
  config.join_url = "https://join.example/";
  return config;
}

// The rows of every hall channel dvLauncher serves.
std::vector<HallWndRow> AllHallRows() {
  return {kHall2144WndRow,  kHall2144FlashWndRow, kLenovoWndRow,      kGuangFanWndRow,      kSwjoyWndRow,
          kXinYou173WndRow, kGameHall360WndRow,   kGame360Ver2WndRow, kWangYouWndRow,       kTencentLobbyWndRow,
          kKovexWndRow,     kVeltroveWndRow,      kDravonPcWndRow,    kDravonWebWndRow,     kDvT3WndRow,
          kDmmLobbyWndRow,  kR2GamesWndRow,       kMobileGameWndRow,  kMicrosoftStoreWndRow};
}

std::vector<std::string> CloseCalls(HallCloseKind kind) {
  switch (kind) {
    case HallCloseKind::ReportQuit:
      return {"ReportQuitAndExit(11)"};
    case HallCloseKind::KillGameReportQuit:
      return {"CloseGame(1)", "ReportQuitAndExit(11)"};
    case HallCloseKind::Exit:
      return {};
  }
  return {};
}

TEST(HallLauncherWnd, EveryRowIsItsClassOnItsSkinWithItsButtons) {
  ASSERT_EQ(AllHallRows().size(), 19u);
  for (const HallWndRow& row : AllHallRows()) {
    SCOPED_TRACE(testing::Message() << WideToUtf8(row.className));
    HallWndPlace place;
    HallLauncherWnd* window = place.Open(row, HallTestConfig());
    ASSERT_TRUE(IsWindow(place.hwnd));
    EXPECT_EQ(Inspect::FirstWindowOfClass(row.className), place.hwnd);
    EXPECT_TRUE(Inspect::ReadControl(place.hwnd, L"retrybtn")) << "made from " << row.skin;
    EXPECT_EQ(place.app.bindings, (std::vector<kit::InstanceBinding>{{place.hwnd, 0x502, 0x503}}));

    const std::optional<Inspect::ControlState> service = Inspect::ReadControl(place.hwnd, L"servicebtn");
    const std::optional<Inspect::ControlState> join = Inspect::ReadControl(place.hwnd, L"joinbtn");
    if (service && join) {
      if (row.pictures == HallPictureButtons::Images) {
        EXPECT_EQ(service->normalImage, L"file='img_main_btn_service' source='0,0,100,30'");
        EXPECT_EQ(service->hotImage, L"file='img_main_btn_service' source='100,0,200,30'");
        EXPECT_EQ(service->pushedImage, service->hotImage);
        EXPECT_EQ(join->normalImage, L"file='img_main_btn_joinqq' source='0,0,60,40'");
        EXPECT_EQ(join->hotImage, L"file='img_main_btn_joinqq' source='60,0,120,40'");
      } else {
        EXPECT_EQ(service->normalImage, L"");
      }
      const bool placed = row.pictures != HallPictureButtons::None;
      EXPECT_EQ(service->pos.right - service->pos.left == 100, placed);
    }

    // The close button outside the error layout.
    EXPECT_EQ(place.Shown(L"closebtn"), row.keepCloseButton) << "before any progress";
    window->ShowError(true);
    ASSERT_TRUE(kit::PumpUntil([&] { return place.Shown(L"retrybtn"); }));
    EXPECT_TRUE(place.Shown(L"closebtn"));
    window->ShowError(false);
    ASSERT_TRUE(kit::PumpUntil([&] { return !place.Shown(L"retrybtn"); }));
    EXPECT_EQ(place.Shown(L"closebtn"), row.keepCloseButton);
  }
}

TEST(HallLauncherWnd, TheCloseButtonLeavesAsItsRowSaysAndAltF4DoesNothing) {
  for (const HallWndRow& row : AllHallRows()) {
    SCOPED_TRACE(testing::Message() << WideToUtf8(row.className));
    HallWndPlace place;
    HallLauncherWnd* window = place.Open(row, HallTestConfig());
    SendMessageW(place.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    place.PumpFor(milliseconds(50));
    EXPECT_TRUE(IsWindow(place.hwnd));
    EXPECT_TRUE(place.app.exits.empty());
    EXPECT_TRUE(place.app.calls.empty());

    window->ShowError(true);
    ASSERT_TRUE(kit::PumpUntil([&] { return place.Shown(L"retrybtn"); }));
    ASSERT_TRUE(Inspect::Click(place.hwnd, L"closebtn"));
    EXPECT_EQ(place.app.calls, CloseCalls(row.close));
    const std::vector<kit::ExitRequest> exits = row.close == HallCloseKind::Exit
                                                    ? std::vector<kit::ExitRequest>{{true, true}}
                                                    : std::vector<kit::ExitRequest>{};
    EXPECT_EQ(place.app.exits, exits);
  }
}

TEST(HallLauncherWnd, TheErrorLayoutsButtonsPlayAtOnceOrStartAgain) {
  for (const HallWndRow& row : AllHallRows()) {
    SCOPED_TRACE(testing::Message() << WideToUtf8(row.className));
    HallWndPlace place;
    place.app.gameInstalled = true;
    HallLauncherWnd* window = place.Open(row, HallTestConfig());
    window->ShowError(true);
    ASSERT_TRUE(kit::PumpUntil([&] { return place.Shown(L"directPlayBtn"); }));
    ASSERT_TRUE(Inspect::Click(place.hwnd, L"directPlayBtn"));
    ASSERT_TRUE(Inspect::Click(place.hwnd, L"retrybtn"));
    EXPECT_EQ(place.app.calls, (std::vector<std::string>{"StartGame", "StartProgram"}));
    ASSERT_TRUE(kit::PumpUntil([&] { return !place.Shown(L"retrybtn"); }));
    EXPECT_FALSE(place.Shown(L"directPlayBtn"));
    EXPECT_TRUE(place.Shown(L"lab_desc"));
  }
}

TEST(HallLauncherWnd, SettingsThatHideTheWindowCreateItHidden) {
  for (const HallWndRow& row : AllHallRows()) {
    SCOPED_TRACE(testing::Message() << WideToUtf8(row.className));
    HallWndPlace place;
    WndConfig config = HallTestConfig();
    config.wnd_visible = 0;
    auto* window = new HallLauncherWnd(row, kHallNoticeReactions, &place.app);
    ASSERT_TRUE(window->CreateWnd(std::make_shared<WndConfig>(config)));
    place.hwnd = window->GetHWND();
    EXPECT_FALSE(IsWindowVisible(place.hwnd));
  }
}

TEST(HallLauncherWnd, OnlyTheHiddenHallsWindowsStayHiddenWhenAskedToShow) {
  const std::vector<std::wstring> hidden = {L"Game360Ver2LauncherWnd", L"VeltroveLauncherWnd", L"DravonPCLauncherWnd",
                                            L"R2GamesLauncherWnd"};
  for (const HallWndRow& row : AllHallRows()) {
    SCOPED_TRACE(testing::Message() << WideToUtf8(row.className));
    HallWndPlace place;
    HallLauncherWnd* window = place.Open(row, HallTestConfig());
    window->ShowLauncher(false);
    window->ShowLauncher(true);
    const bool staysHidden = std::find(hidden.begin(), hidden.end(), row.className) != hidden.end();
    EXPECT_EQ(IsWindowVisible(place.hwnd) != FALSE, !staysHidden);
  }
}

TEST(HallLauncherWnd, TheHallLinkDrivesTheStartAndTheDisconnectNotice) {
  struct Step {
    UINT message;
    WPARAM wParam;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int starts;
    bool notice;
  } cases[] = {
      {"connected, then the retry", {{kHallResultMessage, 1}, {kRetryMessage, 0}}, 1, false},
      {"the retry, then connected", {{kRetryMessage, 0}, {kRetryMessage, 0}, {kHallResultMessage, 1}}, 1, false},
      {"connected without a retry", {{kHallResultMessage, 1}}, 0, false},
      {"the retry without the hall", {{kRetryMessage, 0}}, 0, false},
      {"refused", {{kRetryMessage, 0}, {kHallResultMessage, 0}}, 0, true},
      {"never reached", {{kRetryMessage, 0}, {kHallLostMessage, 0}}, 0, true},
      {"lost after it was up", {{kRetryMessage, 0}, {kHallLostMessage, 1}, {kHallResultMessage, 1}}, 0, false},
  };
  for (const HallWndRow& row : AllHallRows()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << WideToUtf8(row.className) << ": " << c.name);
      HallWndPlace place;
      place.Open(row, HallTestConfig());
      for (const Step& step : c.steps) PostMessageW(place.hwnd, step.message, step.wParam, 0);
      if (c.starts > 0) {
        ASSERT_TRUE(kit::PumpUntil([&] { return place.app.Count("StartProgram") > 0; }));
      }
      place.PumpFor(kHallQuietTime);
      EXPECT_EQ(place.app.Count("StartProgram"), c.starts);
      EXPECT_EQ(place.app.Count("ReportHardwareInfo"), row.reportsHardware ? c.starts : 0);
      if (c.starts > 0 && row.reportsHardware) {
        EXPECT_EQ(place.app.calls.front(), "ReportHardwareInfo");
      }
      ASSERT_EQ(place.app.boxes.size(), c.notice ? 1u : 0u);
      EXPECT_EQ(place.app.exitCode, kExitUnset) << "a lost hall leaves the exit code as it was";
      if (!c.notice) continue;
      kit::ShownBox& box = place.app.boxes.front();
      EXPECT_EQ(box.skin, L"XML_MSGBOX");
      EXPECT_EQ(box.content, L"Please restart the game.cause:disconnect");
      EXPECT_EQ(box.owner, place.hwnd);
      EXPECT_TRUE(place.app.exits.empty()) << "the box ends the launcher";
      std::wstring unused;
      box.callback(L"", L"", unused, 0);
      EXPECT_EQ(place.app.exits, (std::vector<kit::ExitRequest>{{true, false}}));
    }
  }
}

// Each linked hall's window as its link rules make it, hidden: a hall that refuses, a link lost
// before the channel was linked, and one lost after, with no game and with one running; a refusal
// with the link lost after it, which adds nothing when the refusal began the end or a notice that
// ends the launcher; and a refusal, then an accepted login, then the link lost, where the loss acts
// as the rules say. Besides the halls, rules of the test's own whose refusal begins nothing (or
// nothing while a game runs) and whose loss ends, hidden and shown.
TEST(HallLauncherWnd, EachLinkedHallsWindowMeetsItsLinksFailureAsItsRulesSay) {
  // What one reaction did: the notice, whose OK ends the launcher with the exit code as it was; or
  // the end with kExitHallLinkLost, at once when the window is hidden, else through the notice.
  enum Outcome { kNotice, kEnds };
  // What the window did over an event's steps, in turn; none when it did nothing.
  using Outcomes = std::vector<Outcome>;
  // A refusal that goes on (or ends only while no game runs), a loss that ends.
  constexpr HallLinkReactions kGoesOnWhenRefused{HallLinkReaction::kGoOn, HallLinkReaction::kEnd,
                                                 HallLinkReaction::kEnd, true};
  constexpr HallLinkReactions kEndsWhenRefusedUnlessAGameRuns{HallLinkReaction::kEndUnlessGameRuns,
                                                              HallLinkReaction::kEnd, HallLinkReaction::kEnd, true};
  struct Case {
    const char* hall;
    const HallWndRow& row;
    HallLinkReactions link;
    bool shown;
    Outcomes refused;
    Outcomes lostEarly;
    Outcomes lostLate;
    Outcomes lostLateWhileTheGameRuns;
    Outcomes refusedThenLost;
    Outcomes refusedWhileTheGameRunsThenLost;
    Outcomes refusedAcceptedThenLost;
  };
  // The outcomes' columns: refused; lost before it was linked; lost after; lost after while the
  // game runs; refused, then lost; refused while the game runs, then lost; refused, accepted, then
  // lost.
  // clang-format off
  const Case cases[] = {
      {"R2Games", kR2GamesWndRow, kR2GamesLinkRules.window, false,
       {kNotice}, {kEnds}, {kNotice}, {kNotice}, {kNotice}, {kNotice}, {kNotice, kNotice}},
      {"DravonPC", kDravonPcWndRow, kDravonPcLinkRules.window, false,
       {kNotice}, {kEnds}, {kEnds}, {}, {kNotice}, {kNotice}, {kNotice, kEnds}},
      {"Veltrove", kVeltroveWndRow, kVeltroveLinkRules.window, false,
       {kEnds}, {}, {kEnds}, {kEnds}, {kEnds}, {kEnds}, {kEnds, kEnds}},
      {"Tencent lobby", kTencentLobbyWndRow, kTencentLobbyLinkRules.window, false,
       {kNotice}, {kNotice}, {}, {}, {kNotice}, {kNotice}, {kNotice}},
      {"goes on when refused", kTencentLobbyWndRow, kGoesOnWhenRefused, false,
       {}, {kEnds}, {kEnds}, {kEnds}, {kEnds}, {kEnds}, {kEnds}},
      {"goes on when refused", kTencentLobbyWndRow, kGoesOnWhenRefused, true,
       {}, {kEnds}, {kEnds}, {kEnds}, {kEnds}, {kEnds}, {kEnds}},
      {"ends when refused unless a game runs", kTencentLobbyWndRow, kEndsWhenRefusedUnlessAGameRuns, false,
       {kEnds}, {kEnds}, {kEnds}, {kEnds}, {kEnds}, {kEnds}, {kEnds, kEnds}},
      {"ends when refused unless a game runs", kTencentLobbyWndRow, kEndsWhenRefusedUnlessAGameRuns, true,
       {kEnds}, {kEnds}, {kEnds}, {kEnds}, {kEnds}, {kEnds}, {kEnds, kEnds}},
  };
  // clang-format on
  struct Step {
    UINT message;
    WPARAM wParam;
  };
  struct Event {
    const char* name;
    std::vector<Step> steps;
    DWORD gamePid;
    Outcomes Case::*outcomes;
  };
  const Event events[] = {
      {"refused", {{kHallResultMessage, 0}}, 0, &Case::refused},
      {"lost before it was linked", {{kHallLostMessage, 0}}, 0, &Case::lostEarly},
      {"lost after", {{kHallLostMessage, 1}}, 0, &Case::lostLate},
      {"lost after, while the game runs", {{kHallLostMessage, 1}}, 4242, &Case::lostLateWhileTheGameRuns},
      {"refused, then lost", {{kHallResultMessage, 0}, {kHallLostMessage, 0}}, 0, &Case::refusedThenLost},
      {"refused while the game runs, then lost",
       {{kHallResultMessage, 0}, {kHallLostMessage, 0}},
       4242,
       &Case::refusedWhileTheGameRunsThenLost},
      {"refused, accepted, then lost",
       {{kHallResultMessage, 0}, {kHallResultMessage, 1}, {kHallLostMessage, 1}},
       0,
       &Case::refusedAcceptedThenLost},
  };
  for (const Case& c : cases) {
    for (const Event& event : events) {
      SCOPED_TRACE(testing::Message() << c.hall << (c.shown ? ", shown" : ", hidden") << ": " << event.name);
      HallWndPlace place;
      place.app.gamePid = event.gamePid;
      WndConfig config = HallTestConfig();
      config.wnd_visible = c.shown ? 1 : 0;
      auto* window = new HallLauncherWnd(c.row, c.link, &place.app);
      ASSERT_TRUE(window->CreateWnd(std::make_shared<WndConfig>(config)));
      place.hwnd = window->GetHWND();
      PostMessageW(place.hwnd, kRetryMessage, 0, 0);
      for (const Step& step : event.steps) PostMessageW(place.hwnd, step.message, step.wParam, 0);
      place.PumpFor(kHallQuietTime);
      const Outcomes& outcomes = c.*event.outcomes;
      const auto notices = static_cast<size_t>(std::count(outcomes.begin(), outcomes.end(), kNotice));
      const auto ends = static_cast<size_t>(std::count(outcomes.begin(), outcomes.end(), kEnds));
      const size_t boxes = notices + (c.shown ? ends : 0);
      const size_t exitsAtOnce = c.shown ? 0 : ends;
      const int32_t exitCode = ends > 0 ? kExitHallLinkLost : kExitUnset;
      EXPECT_EQ(place.app.boxes.size(), boxes);
      EXPECT_EQ(place.app.exits.size(), exitsAtOnce);
      EXPECT_EQ(place.app.exitCode, exitCode);
      EXPECT_EQ(place.app.Count("StartProgram"), 0);
      if (place.app.boxes.size() != boxes) continue;
      // Each notice's OK ends the launcher, the exit code left as it was.
      for (kit::ShownBox& box : place.app.boxes) {
        EXPECT_EQ(box.content, L"Please restart the game.cause:disconnect");
        std::wstring unused;
        box.callback(L"", L"", unused, 0);
      }
      EXPECT_EQ(place.app.exits, std::vector<kit::ExitRequest>(exitsAtOnce + boxes, kit::ExitRequest{true, false}));
      EXPECT_EQ(place.app.exitCode, exitCode);
    }
  }
}

TEST(HallLauncherWnd, TheLobbysServiceAndJoinButtonsOpenOnlyWebAddresses) {
  HallWndPlace place;
  kit::OpenedUrlLog opened(place.world);
  WndConfig config = HallTestConfig();
  config.join_url = "file:///etc/passwd";
  place.Open(kTencentLobbyWndRow, config);
  ASSERT_TRUE(Inspect::Click(place.hwnd, L"joinbtn"));
  ASSERT_TRUE(Inspect::Click(place.hwnd, L"servicebtn"));
  ASSERT_TRUE(opened.WaitForAll({"https://service.example/"}));
  EXPECT_EQ(opened.Urls(), std::vector<std::string>{"https://service.example/"});
}

}  // namespace
}  // namespace GAMELAUNCHER
