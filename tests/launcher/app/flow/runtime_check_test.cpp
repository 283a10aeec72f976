// The runtime check before an exit, against the application's real boxes and a player that answers
// them: when the offer is made, what each answer does to the exit, and the install through a real
// patch download and installer stand-in, after which the program starts again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../../update/patch/pinned_installer.h"
#include "UIlib.h"
#include "flow/box_player.h"
#include "flow/start_flow_world.h"
#include "kit/message_pump.h"
#include "kit/services_process.h"
#include "support/text/text_conversion.h"
#include "update/patch/runtime_install_record.h"

namespace GAMELAUNCHER {
namespace {

using JsonDoc = nlohmann::json;
using namespace std::chrono_literals;

constexpr wchar_t kOfferText[] =
    L"To play this game you need to install the MSVC library, please click Install, install complete, and then restart "
    L"the game";

bool HasId(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A world whose configuration names a runtime patch (the installer stand-in served with its pin),
// or none, and whose channel shows no start progress.
class RuntimeWorld : public FlowWorld {
 public:
  explicit RuntimeWorld(bool patchConfigured = true) {
    channel.showStartProgress = false;
    ready = Begin(patchConfigured ? PatchMember() : "");
  }
  std::string GameFolder() const { return place.exeDir + "game/"; }

  bool ready = false;

 private:
  std::string PatchMember() {
    const std::string served = place.world.Path("services/pkg");
    std::filesystem::create_directories(served);
    const std::string pin = PlacePinnedInstaller(served + "/vc_redist.x64.exe");
    Serve(JsonDoc::array({{{"prefix", "/pkg/"}, {"files", served}}}));
    return R"("patch_update":")" + place.services->url("/pkg/vc_redist.x64.exe") + "#sha256=" + pin + "\"";
  }
};

TEST(RuntimeCheckTest, TheOfferIsMadeUnlessNoPatchIsConfiguredOrTheRuntimeIsRecorded) {
  struct Case {
    const char* name;
    bool patchConfigured;
    const char* record;  // p_u.ini; nullptr: none
    bool offered;
  };
  const Case cases[] = {
      {"no runtime patch configured", false, nullptr, false},
      {"recorded as installed", true, "[General]\nupdate_times=10000\n", false},
      {"one short of the installed mark", true, "[General]\nupdate_times=9999\n", true},
      {"no record", true, nullptr, true},
  };
  for (const Case& c : cases) {
    RuntimeWorld w(c.patchConfigured);
    ASSERT_TRUE(w.ready) << c.name;
    if (c.record) w.place.world.WriteFile("inst/app/game/p_u.ini", c.record);
    StartFlow& flow = w.Use();
    BoxPlayer player(L"btn_cancle");
    EXPECT_TRUE(flow.CheckVcRuntime()) << c.name;
    const std::vector<SeenBox> seen = player.Seen();
    ASSERT_EQ(seen.size(), c.offered ? 1u : 0u) << c.name;
    if (c.offered) {
      EXPECT_EQ(seen[0].content, DuiLib::CResourceManager::GetInstance()->GetText(kOfferText));
    }
    EXPECT_EQ(w.Requests("GET", "/pkg/vc_redist.x64.exe"), 0u) << c.name;
    w.place.reports.Stop();
    EXPECT_EQ(HasId(w.EventIds(), "80207"), c.offered) << c.name;
    EXPECT_FALSE(HasId(w.EventIds(), "80208")) << c.name;
  }
}

TEST(RuntimeCheckTest, TheAnswerDecidesWhetherTheExitGoesOn) {
  struct Case {
    const char* name;
    const wchar_t* button;
    bool exiting;
  } cases[] = {{"cancel lets the exit go on", L"btn_cancle", true},
               {"install keeps the launcher running", L"btn_apply", false}};
  for (const Case& c : cases) {
    RuntimeWorld w;
    ASSERT_TRUE(w.ready) << c.name;
    w.Use();
    w.app.SetGameWndShown(false);  // a start whose game never showed its window
    {
      BoxPlayer player(c.button);
      w.app.ExitApp(true, false);
    }
    EXPECT_EQ(w.app.IsExiting(), c.exiting) << c.name;
  }
}

TEST(RuntimeCheckTest, AnOfferThatGoesWithoutAnAnswerCountsAsCancel) {
  RuntimeWorld w;
  ASSERT_TRUE(w.ready);
  StartFlow& flow = w.Use();
  // Another box replaces the offer while it waits, as a failure notice would. Only the offer is
  // replaced: the notice stays.
  bool replaced = false;  // the player's thread only
  BoxPlayer player([&w, &replaced](HWND box) {
    if (replaced) return;
    replaced = true;
    DuiLib::Inspect::RunOnWindowThread(box, [&w](DuiLib::CPaintManagerUI&) {
      w.app.ShowMsgBox(L"Notice", L"another notice", L"OK", L"", nullptr, L"XML_MSGBOX", nullptr, 0);
    });
  });
  EXPECT_TRUE(flow.CheckVcRuntime());
  EXPECT_EQ(w.Requests("GET", "/pkg/vc_redist.x64.exe"), 0u) << "no install started";
  // The player reads the notice through this thread: pump until it has, or it would wait on a
  // thread that only joins it.
  EXPECT_TRUE(kit::PumpUntil([&] { return player.Seen().size() == 2; }, 20s));
}

TEST(RuntimeCheckTest, AnAcceptedInstallTellsThePlayerOnTheUiThreadAndStartsTheProgramAgain) {
  RuntimeWorld w;
  ASSERT_TRUE(w.ready);
  StartFlow& flow = w.Use();
  BoxPlayer player(L"btn_apply");
  ASSERT_FALSE(flow.CheckVcRuntime());

  ASSERT_TRUE(kit::PumpUntil([&] { return w.channel.Called("StartGame"); }, 60s));
  EXPECT_TRUE(IsRuntimeRecordedInstalled(Utf8ToWide(w.GameFolder())));
  const std::vector<SeenBox> seen = player.Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].content, DuiLib::CResourceManager::GetInstance()->GetText(
                                 L"The MSVC library has been installed, please restart the game"));
  for (const SeenBox& box : seen) EXPECT_EQ(box.thread, GetCurrentThreadId()) << "every box on the UI thread";
  ASSERT_TRUE(kit::PumpUntil(
      [&] {
        const std::vector<std::string> ids = w.EventIds();
        return HasId(ids, "80210") && HasId(ids, "80002") && HasId(ids, "80020");
      },
      20s));
  const std::vector<std::string> ids = w.EventIds();
  for (const char* id : {"80207", "80208", "80209"}) EXPECT_TRUE(HasId(ids, id)) << id;
}

}  // namespace
}  // namespace GAMELAUNCHER
