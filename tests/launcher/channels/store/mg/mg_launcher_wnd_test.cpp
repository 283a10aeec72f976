// The MG channel's launcher window: the service and join buttons placed from the settings, also on
// a skin that makes one of them another kind of control, and the "Warning" notice of a refused or
// lost hall link.
#include "channels/store/mg/mg_launcher_wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UIlib.h"
#include "core/app/app/exit_codes.h"
#include "core/app/windows/window_messages.h"
#include "kit/message_pump.h"
#include "kit/recording_channel_host.h"
#include "kit/skinned_installation.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

namespace Inspect = DuiLib::Inspect;

// Settings rects as left, top, right, bottom; the tests compare the controls' positions and image
// slices with them.
constexpr RECT kMgServiceRect{10, 20, 110, 50};
constexpr RECT kMgJoinRect{120, 20, 180, 60};

// One per test case: the repository's skins plus a recording host, with the destructor closing the
// window Open made.
class MgWndPlace : public kit::SkinnedInstallation {
 public:
  ~MgWndPlace() { CloseWindow(); }

  // The repository's skins, with the launcher window's "servicebtn" made a label.
  void UseSkinWithServiceLabel() {
    std::string skin = kit::ReadFile(DV_RES_DIR "xml/hall_launcher.xml");
    const std::string button = R"(<Button name="servicebtn")";
    // The assert stops the setup if the skin lacks this button tag, since the replace below needs
    // a real position.
    ASSERT_NE(skin.find(button), std::string::npos);
    skin.replace(skin.find(button), button.size(), R"(<Label name="servicebtn")");
    world.WriteFile("skin/xml/hall_launcher.xml", skin);
    // A resource index that maps XML_MICROSOFTSTORE_LAUNCHER to the edited file, so the window is
    // built from the label variant.
    world.WriteFile("skin/res.xml",
                    R"(<Res><xml><Item name="XML_MICROSOFTSTORE_LAUNCHER" path="xml/hall_launcher.xml"/></xml></Res>)");
    // The trailing slash makes res.xml and its item paths resolve under skin/, and the path is set
    // before LoadResource reads them.
    DuiLib::CPaintManagerUI::SetResourcePath(Utf8ToWide(world.Path("skin") + "/").c_str());
    ASSERT_TRUE(DuiLib::CResourceManager::GetInstance()->LoadResource(L"res.xml"));
  }

  void Open() {
    WndConfig config;
    // A visible window with both rects, the settings that the placement test checks.
    config.wnd_visible = 1;
    config.wnd_btn_service_rc = kMgServiceRect;
    config.wnd_btn_joinqq_rc = kMgJoinRect;
    // The window reports to app, whose boxes and exits the tests read.
    auto* window = new MgLauncherWnd(&app);
    EXPECT_TRUE(window->CreateWnd(std::make_shared<WndConfig>(config)));
    hwnd = window->GetHWND();
    // The skin's "windowinit" comes through the queue; the join button's place shows it ran.
    EXPECT_TRUE(kit::PumpUntil([&] {
      // Only join's left and bottom are compared; once both match the settings rect, the window's
      // initial placement has run.
      const std::optional<Inspect::ControlState> join = Inspect::ReadControl(hwnd, L"joinbtn");
      return join && join->pos.left == kMgJoinRect.left && join->pos.bottom == kMgJoinRect.bottom;
    }));
  }

  // Records what the window asks of the application: shown boxes, exit requests and the exit code.
  kit::RecordingChannelHost app;
};

// In the shipped skin the service control is a picture button; in the edited skin it is a label
// that is still placed at its rect but gets no normal image.
TEST(MgLauncherWnd, PlacesTheServiceAndJoinButtonsAndPicturesOnlyButtons) {
  struct Case {
    const char* name;
    bool serviceIsLabel;
    std::wstring serviceClass;
    std::wstring serviceImage;
  } cases[] = {
      {"the repository's skin", false, L"ButtonUI", L"file='img_main_btn_service' source='0,0,100,30'"},
      {"a skin whose service control is a label", true, L"LabelUI", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MgWndPlace place;
    // The swap comes before Open so the window is created from the edited skin.
    if (c.serviceIsLabel) place.UseSkinWithServiceLabel();
    place.Open();
    ASSERT_TRUE(IsWindow(place.hwnd));
    const std::optional<Inspect::ControlState> service = Inspect::ReadControl(place.hwnd, L"servicebtn");
    ASSERT_TRUE(service);
    EXPECT_EQ(service->className, c.serviceClass);
    EXPECT_EQ(service->pos.left, kMgServiceRect.left);
    EXPECT_EQ(service->pos.right, kMgServiceRect.right);
    // For the button, the source 0,0,100,30 is the rect's size: width 110-10 and height 50-20.
    EXPECT_EQ(service->normalImage, c.serviceImage);
    const std::optional<Inspect::ControlState> join = Inspect::ReadControl(place.hwnd, L"joinbtn");
    ASSERT_TRUE(join);
    // Join's images are slices of one picture: 0 to 60 for normal and 60 to 120 for hot, each 40
    // high, matching the rect's width 180-120 and height 60-20.
    EXPECT_EQ(join->normalImage, L"file='img_main_btn_joinqq' source='0,0,60,40'");
    EXPECT_EQ(join->hotImage, L"file='img_main_btn_joinqq' source='60,0,120,40'");
    // Pushed reuses the hot slice.
    EXPECT_EQ(join->pushedImage, join->hotImage);
  }
}

// Either hall message produces exactly one Warning box owned by the window, and its callback asks
// for an exit while leaving the exit code unset.
TEST(MgLauncherWnd, ARefusedOrLostHallLinkShowsTheWarning) {
  struct Case {
    const char* name;
    UINT message;
  } cases[] = {
      {"refused", kHallResultMessage},
      {"never reached", kHallLostMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MgWndPlace place;
    place.Open();
    // The retry message is posted first, so the failure message is handled after it in queue
    // order.
    PostMessageW(place.hwnd, kRetryMessage, 0, 0);
    PostMessageW(place.hwnd, c.message, 0, 0);
    ASSERT_TRUE(kit::PumpUntil([&] { return !place.app.boxes.empty(); }));
    ASSERT_EQ(place.app.boxes.size(), 1u);
    const kit::ShownBox& box = place.app.boxes.front();
    EXPECT_EQ(box.title, L"Warning");
    EXPECT_EQ(box.content, L"Please restart the game.cause:disconnect");
    EXPECT_EQ(box.skin, L"XML_MSGBOX");
    EXPECT_EQ(box.owner, place.hwnd);
    std::wstring unused;
    box.callback(L"", L"", unused, 0);
    // The state's kick-out asks {true, true}, but the window's box asks {true, false}.
    EXPECT_EQ(place.app.exits, (std::vector<kit::ExitRequest>{{true, false}}));
    EXPECT_EQ(place.app.exitCode, kExitUnset);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
