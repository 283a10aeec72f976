// The registered messages every launcher window understands, sent by a real other process as a
// launcher of the same session would: hide, show or hide (a toggle of the window's own idea), and
// the language reload.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UIlib.h"
#include "core/app/windows/window_messages.h"
#include "core/base/language/language_reload_message.h"
#include "kit/child_process.h"
#include "kit/message_pump.h"
#include "kit/temp_world.h"
#include "windows/launcher_wnd_probe.h"

namespace GAMELAUNCHER {
namespace {

// args: the message ("hide", "showhide", "language") and the wParam.
KIT_CHILD_MODE(launcher_broadcast) {
  const std::string& name = args.at(0);
  const UINT message = name == "hide"       ? HideMessage()
                       : name == "showhide" ? ShowHideMessage()
                                            : LanguageReloadMessage();
  DWORD recipients = BSM_APPLICATIONS;
  return BroadcastSystemMessageW(BSF_POSTMESSAGE, &recipients, message, std::stoul(args.at(1)), 0) > 0 ? 0 : 1;
}

class WindowBroadcastsTest : public testing::Test {
 protected:
  WindowBroadcastsTest() {
    DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
    DuiLib::CPaintManagerUI::SetResourcePath(L"" DV_RES_DIR);
    DuiLib::CResourceManager::GetInstance()->LoadResource(L"res.xml");
    window = new LauncherWndProbe(host, log, false);
    EXPECT_TRUE(window->CreateWnd(std::make_shared<WndConfig>()));
    hwnd = window->GetHWND();
  }
  ~WindowBroadcastsTest() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    DuiLib::CPaintManagerUI::Term();
  }

  // The other process's broadcast, handled here once the condition holds.
  bool Broadcast(const std::string& name, WPARAM wParam, const std::function<bool()>& arrived) {
    kit::ChildProcess sender = kit::ChildProcess::StartMode("launcher_broadcast", {name, std::to_string(wParam)});
    return sender.Wait() == 0 && kit::PumpUntil(arrived);
  }
  bool Visible() const { return IsWindowVisible(hwnd) != FALSE; }

  // A session of its own: a broadcast reaches every window of the session, and tests running at
  // the same time must not see each other's.
  kit::TempWorld world;
  kit::RecordingChannelHost host;
  ProbeLog log;
  LauncherWndProbe* window = nullptr;
  HWND hwnd = nullptr;
};

TEST_F(WindowBroadcastsTest, ShowOrHideFollowsWParamAndTogglesTheWindowsIdea) {
  struct Step {
    const char* name;
    WPARAM wParam;
    bool visible;
    bool shownIdea;
  };
  // The window's idea toggles whatever wParam says, so that its next broadcast asks the opposite.
  const Step steps[] = {
      {"show while thought shown", 1, true, false},
      {"hide while thought hidden", 0, false, true},
      {"hide again", 0, false, false},
      {"show", 1, true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const bool before = window->IsShown();
    ASSERT_TRUE(Broadcast("showhide", s.wParam, [&] { return window->IsShown() != before; }));
    EXPECT_EQ(Visible(), s.visible);
    EXPECT_EQ(window->IsShown(), s.shownIdea);
  }
}

TEST_F(WindowBroadcastsTest, HideFromAnotherProcessHidesTheWindow) {
  ASSERT_TRUE(Visible());
  ASSERT_TRUE(Broadcast("hide", 0, [&] { return !Visible(); }));
  EXPECT_TRUE(window->IsShown()) << "hiding is not a show-or-hide toggle";
}

TEST_F(WindowBroadcastsTest, ALanguageReloadFromAnotherProcessReachesTheHook) {
  ASSERT_TRUE(Broadcast("language", kLanguageReloadWParam, [&] { return log.languageChanges == 1; }));
}

TEST_F(WindowBroadcastsTest, BroadcastShowAsksTheOppositeOfTheWindowsIdea) {
  // The window's own broadcast reaches itself too: it thinks the launcher shown, so asks to hide.
  window->BroadcastShow();
  ASSERT_TRUE(kit::PumpUntil([&] { return !window->IsShown(); }));
  EXPECT_FALSE(Visible());
  window->BroadcastShow();
  ASSERT_TRUE(kit::PumpUntil([&] { return window->IsShown(); }));
  EXPECT_TRUE(Visible());
}

}  // namespace
}  // namespace GAMELAUNCHER
