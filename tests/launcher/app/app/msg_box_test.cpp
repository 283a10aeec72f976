// The application's message boxes on the repository's skins: a callback that shows the next box
// while its own box is still on the stack (its click handler, its modal loop) must not free it
// under them; the sanitizer build reports any use after free.
#include <gtest/gtest.h>

#include <thread>

#include "UIlib.h"
#include "app/app_world.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

namespace Inspect = DuiLib::Inspect;

// One callback call: the button name and the user value it received.
struct Answer {
  std::wstring button;
  int userValue = 0;
};

class MsgBoxTest : public testing::Test {
 protected:
  // Each test loads the repository's skins from DV_RES_DIR as plain files. The result of
  // LoadResource is not checked here.
  MsgBoxTest() : app(place.Parts()) {
    DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
    DuiLib::CPaintManagerUI::SetResourcePath(L"" DV_RES_DIR);
    DuiLib::CResourceManager::GetInstance()->LoadResource(L"res.xml");
  }
  // This body runs before app and place are destroyed, so the toolkit is terminated while the
  // application still exists.
  ~MsgBoxTest() override { DuiLib::CPaintManagerUI::Term(); }

  // The callback captures answers by reference, so the vector must outlive every box shown with
  // it. It always returns 0.
  MsgBoxCallback Recorder(std::vector<Answer>& answers) {
    return [&answers](std::wstring button, std::wstring, std::wstring&, int userValue) {
      answers.push_back({button, userValue});
      return 0;
    };
  }
  // "<missing>" makes an absent control fail the comparison instead of matching an empty text.
  static std::wstring TextOf(HWND box, const wchar_t* control) {
    auto state = Inspect::ReadControl(box, control);
    return state ? state->text : L"<missing>";
  }

  AppWorld place;
  LauncherApp app;
};

TEST_F(MsgBoxTest, AModalBoxWhoseCallbackShowsTheNextBoxEndsItsLoopAndStaysUntilThen) {
  std::vector<Answer> answers;
  MsgBoxCallback showNext = [&](std::wstring button, std::wstring, std::wstring&, int userValue) {
    answers.push_back({button, userValue});
    app.ShowMsgBox(L"Second", L"next text", L"", L"", nullptr, L"XML_MSGBOX", nullptr, 0);
    return 0;
  };
  bool clicked = false;
  // The modal box blocks this thread, so a second thread waits for the box's window and clicks it.
  // clicked stays false if no box appears in time, and that is asserted after the join.
  std::thread player([&clicked] {
    HWND box = nullptr;
    kit::WaitUntil([&] { return (box = Inspect::FirstWindowOfClass(L"MsgBoxWnd")) != nullptr; });
    clicked = box && Inspect::Click(box, L"btn_apply");
  });
  // This call returns only after the first box's loop ends. The callback receives 7 as its user
  // value.
  app.ShowModalMsgBox(L"First", L"first text", L"Yes", L"No", nullptr, L"XML_MSGBOX", showNext, 7, false);
  player.join();

  ASSERT_TRUE(clicked);
  ASSERT_EQ(answers.size(), 1u);
  // The apply button reaches the callback as an empty button name.
  EXPECT_EQ(answers[0].button, L"");
  EXPECT_EQ(answers[0].userValue, 7);
  const std::vector<HWND> boxes = Inspect::WindowsOfClass(L"MsgBoxWnd");
  // The second box, shown from inside the first box's callback, outlives the first box's loop.
  ASSERT_EQ(boxes.size(), 1u) << "the first box is gone, the second shown";
  EXPECT_EQ(TextOf(boxes[0], L"content"), L"next text");
}

TEST_F(MsgBoxTest, AModelessBoxWhoseCallbackShowsTheNextBoxIsNotFreedUnderItsClickHandler) {
  std::vector<Answer> answers;
  MsgBoxCallback showNext = [&](std::wstring button, std::wstring, std::wstring&, int userValue) {
    answers.push_back({button, userValue});
    app.ShowMsgBox(L"Second", L"next text", L"", L"", nullptr, L"XML_MSGBOX", nullptr, 0);
    // The third box replaces the second, as the "new box destroys the open one" test shows, so one
    // box is left.
    app.ShowMsgBox(L"Third", L"last text", L"", L"", nullptr, L"XML_MSGBOX", nullptr, 0);
    return 0;
  };
  app.ShowMsgBox(L"First", L"first text", L"Yes", L"No", nullptr, L"XML_MSGBOX", showNext, 3);
  HWND first = Inspect::FirstWindowOfClass(L"MsgBoxWnd");
  ASSERT_NE(first, nullptr);
  // The click runs the callback before Click returns, because answers is checked right after it.
  ASSERT_TRUE(Inspect::Click(first, L"btn_cancle"));

  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].button, L"cancle");
  EXPECT_EQ(answers[0].userValue, 3);
  const std::vector<HWND> boxes = Inspect::WindowsOfClass(L"MsgBoxWnd");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(TextOf(boxes[0], L"content"), L"last text");
}

TEST_F(MsgBoxTest, ANewBoxDestroysTheOpenOneWithoutItsCallback) {
  std::vector<Answer> answers;
  app.ShowMsgBox(L"First", L"first text", L"", L"", nullptr, L"XML_MSGBOX", Recorder(answers), 1);
  HWND first = Inspect::FirstWindowOfClass(L"MsgBoxWnd");
  ASSERT_NE(first, nullptr);
  app.ShowMsgBox(L"Second", L"second text", L"", L"", nullptr, L"XML_MSGBOX", Recorder(answers), 2);

  // The first box's window is destroyed, and its callback never runs.
  EXPECT_FALSE(IsWindow(first));
  EXPECT_TRUE(answers.empty());
  HWND second = Inspect::FirstWindowOfClass(L"MsgBoxWnd");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(TextOf(second, L"wnd_title"), L"Second");
}

TEST_F(MsgBoxTest, TheCloseButtonAnswersAsCancelAndTheOneButtonBoxHidesCancel) {
  std::vector<Answer> answers;
  std::optional<Inspect::ControlState> cancel;
  bool clicked = false;
  // The player reads the cancel button's state before clicking the close button, because the click
  // ends the box.
  std::thread player([&] {
    HWND box = nullptr;
    kit::WaitUntil([&] { return (box = Inspect::FirstWindowOfClass(L"MsgBoxWnd")) != nullptr; });
    if (!box) return;
    cancel = Inspect::ReadControl(box, L"btn_cancle");
    clicked = Inspect::Click(box, L"closebtn");
  });
  // XML_MSGBOX2 shows its cancel button; the one-button form hides it.
  app.ShowModalMsgBox(L"Runtime", L"install?", L"", L"Later", nullptr, L"XML_MSGBOX2", Recorder(answers), 5, true);
  player.join();

  ASSERT_TRUE(clicked);
  ASSERT_TRUE(cancel);
  // The one-button form hides cancel, yet the button still carries the given text "Later".
  EXPECT_FALSE(cancel->visible);
  EXPECT_EQ(cancel->text, L"Later");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].button, L"cancle");
  EXPECT_TRUE(Inspect::WindowsOfClass(L"MsgBoxWnd").empty());
}

// A box skin nested deeper than the toolkit builds is refused: the box is never shown, and its
// callback hears what a box closed without a button says, so a run waiting for it (the kick-out
// box ends the launcher in its callback) goes on.
TEST_F(MsgBoxTest, ABoxWhoseSkinIsRefusedAnswersAsClosed) {
  // This test uses its own skin: 1000 nested containers around the content label. The resource
  // path is switched to it before the box is requested.
  kit::TempWorld world;
  std::string nested;
  for (int i = 0; i < 1000; ++i) nested += "<Container>";
  nested += "<Label name=\"content\"/>";
  for (int i = 0; i < 1000; ++i) nested += "</Container>";
  world.WriteFile("res/xml/deep.xml", "<Window size=\"400,200\">" + nested + "</Window>");
  world.WriteFile("res/res.xml", "<Res><Item name=\"XML_DEEP\" path=\"xml/deep.xml\"/></Res>");
  DuiLib::CPaintManagerUI::SetResourcePath(Utf8ToWide(world.Path("res")).c_str());
  ASSERT_TRUE(DuiLib::CResourceManager::GetInstance()->LoadResource(L"res.xml"));

  std::vector<Answer> answers;
  // Neither call shows a box. Each call's callback has already run before the call returns,
  // answering "cancle" with that call's own user value.
  app.ShowMsgBox(L"Notice", L"text", L"OK", L"", nullptr, L"XML_DEEP", Recorder(answers), 4);
  app.ShowModalMsgBox(L"Notice", L"text", L"OK", L"", nullptr, L"XML_DEEP", Recorder(answers), 5, true);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].button, L"cancle");
  EXPECT_EQ(answers[0].userValue, 4);
  EXPECT_EQ(answers[1].button, L"cancle");
  EXPECT_EQ(answers[1].userValue, 5);
  EXPECT_EQ(Inspect::FirstWindowOfClass(L"MsgBoxWnd"), nullptr);
}

}  // namespace
}  // namespace GAMELAUNCHER
