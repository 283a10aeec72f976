// Every way a message box closes gives its callback exactly one defined answer: "" for the apply
// button, "cancle" for the cancel and close buttons and for a close without a button (Alt+F4, the
// system menu, WM_CLOSE), which callers must not take for a yes. A callback that opens the next
// box from any of these is safe; the sanitizer build reports a use after free.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "UIlib.h"
#include "app/app_world.h"
#include "kit/wait.h"

namespace GAMELAUNCHER {
namespace {

namespace Inspect = DuiLib::Inspect;

struct CloseWay {
  const char* name;
  std::function<bool(HWND box)> close;  // from any thread
  std::wstring answer;
};

const CloseWay kCloseWays[] = {
    {"apply button", [](HWND box) { return Inspect::Click(box, L"btn_apply"); }, L""},
    {"cancel button", [](HWND box) { return Inspect::Click(box, L"btn_cancle"); }, L"cancle"},
    {"close button", [](HWND box) { return Inspect::Click(box, L"closebtn"); }, L"cancle"},
    {"Alt+F4", [](HWND box) { return PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE; }, L"cancle"},
    {"the window's close", [](HWND box) { return PostMessageW(box, WM_CLOSE, 0, 0) != FALSE; }, L"cancle"},
};

class MsgBoxCloseTest : public testing::Test {
 protected:
  MsgBoxCloseTest() : app(place.Parts()) {
    DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
    DuiLib::CPaintManagerUI::SetResourcePath(L"" DV_RES_DIR);
    DuiLib::CResourceManager::GetInstance()->LoadResource(L"res.xml");
  }
  ~MsgBoxCloseTest() override { DuiLib::CPaintManagerUI::Term(); }

  // Runs a modal two-button box that a player closes the given way.
  void RunClosedBox(const CloseWay& way, MsgBoxCallback callback) {
    bool closed = false;
    std::thread player([&] {
      HWND box = nullptr;
      kit::WaitUntil([&] { return (box = Inspect::FirstWindowOfClass(L"MsgBoxWnd")) != nullptr; });
      closed = box && way.close(box);
    });
    app.ShowModalMsgBox(L"Runtime", L"install?", L"Yes", L"No", nullptr, L"XML_MSGBOX2", std::move(callback), 9, false);
    player.join();
    EXPECT_TRUE(closed);
  }

  AppWorld place;
  LauncherApp app;
};

TEST_F(MsgBoxCloseTest, EachWayOfClosingAnswersOnce) {
  for (const CloseWay& way : kCloseWays) {
    SCOPED_TRACE(way.name);
    std::vector<std::wstring> answers;
    std::vector<int> userValues;
    RunClosedBox(way, [&](std::wstring button, std::wstring, std::wstring&, int userValue) {
      answers.push_back(button);
      userValues.push_back(userValue);
      return 0;
    });
    EXPECT_EQ(answers, std::vector<std::wstring>{way.answer});
    EXPECT_EQ(userValues, std::vector<int>{9});
    EXPECT_TRUE(Inspect::WindowsOfClass(L"MsgBoxWnd").empty());
  }
}

TEST_F(MsgBoxCloseTest, ACallbackThatOpensTheNextBoxIsSafeForEachWay) {
  for (const CloseWay& way : kCloseWays) {
    SCOPED_TRACE(way.name);
    std::vector<std::wstring> answers;
    RunClosedBox(way, [&](std::wstring button, std::wstring, std::wstring&, int) {
      answers.push_back(button);
      app.ShowMsgBox(L"Next", L"next text", L"", L"", nullptr, L"XML_MSGBOX", nullptr, 0);
      return 0;
    });
    EXPECT_EQ(answers, std::vector<std::wstring>{way.answer});
    const std::vector<HWND> boxes = Inspect::WindowsOfClass(L"MsgBoxWnd");
    ASSERT_EQ(boxes.size(), 1u) << "only the next box is left";
    std::optional<Inspect::ControlState> content = Inspect::ReadControl(boxes[0], L"content");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->text, L"next text");
    DestroyWindow(boxes[0]);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
