// What a person would see, told as lines when DV_DUILIB_SHOW asks for it: windows shown and hidden
// with the texts and buttons they show, text, visibility and progress changes of what is seen, and
// nothing for what is hidden or unchanged.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "duilib_test_support.h"

namespace {

using namespace duilib_test;

// Every case uses this skin. The expected "shown" line names only "title", "content" and "okbtn".
// The label "empty" has no text, and "folded", with "inner" inside it, and "retrybtn" start
// hidden, so none of them appear. "bar" runs from 0 to 200, and "fg" is a floating label whose
// width is a fraction of "bar_bg".
const char* const kShowSkin =
    "<VerticalLayout name=\"root\">"
    "  <Label name=\"title\" text=\"Notice\"/>"
    "  <Label name=\"content\" text=\"Restart the game.\"/>"
    "  <Label name=\"empty\"/>"
    "  <Container name=\"folded\" visible=\"false\"><Label name=\"inner\" text=\"inside\"/></Container>"
    "  <Progress name=\"bar\" min=\"0\" max=\"200\" value=\"0\"/>"
    "  <Container name=\"bar_bg\"><Label name=\"fg\" float=\"true\" floatpercent=\"0,0,0,1\"/></Container>"
    "  <Button name=\"okbtn\" text=\"OK\"/>"
    "  <Button name=\"retrybtn\" text=\"Retry\" visible=\"false\"/>"
    "</VerticalLayout>";

// Each expected line names the window by its class and then its title in quotes; the last test
// shows that the title is the one the window has when it is shown.
const std::string kWindow = "ShowWindow \"Update\"";

// A missing name records a failure and hands back one shared static control that belongs to no
// window. The case then runs on without dereferencing null, and its changes reach no window.
DuiLib::CControlUI& Control(TestWindow& window, const wchar_t* name) {
  DuiLib::CControlUI* control = window.Manager().FindControl(name);
  EXPECT_NE(control, nullptr) << "no control in the skin";
  static DuiLib::CControlUI none;
  return control ? *control : none;
}

DuiLib::CProgressUI& Bar(TestWindow& window) { return dynamic_cast<DuiLib::CProgressUI&>(Control(window, L"bar")); }

// Keeps left, top and bottom as the skin has them and moves only the right edge, so a fraction of
// 0.42 is told as 42%.
void SetWidth(TestWindow& window, double fraction) {
  Control(window, L"fg").SetFloatPercent(DuiLib::TPercentInfo{0.0, 0.0, fraction, 1.0});
}

// "name" becomes the test's name through the generator at the end of the instantiation. "lines" is
// the exact, ordered content expected in the file, and an empty list means nothing was written.
struct ShowCase {
  const char* name;
  // Done to the window once it is shown.
  std::function<void(TestWindow& window)> act;
  std::vector<std::string> lines;
};

class ShowLines : public DuiTest, public ::testing::WithParamInterface<ShowCase> {
 protected:
  // The skin is registered under "XML_SHOW" before any TestWindow loads it.
  void SetUp() override {
    DuiTest::SetUp();
    AddSkin("XML_SHOW", Skin(kShowSkin));
  }

  // Only text ended by '\n' counts as a line: a trailing piece without a newline is dropped, and
  // an empty file gives no lines.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    const std::string text = kit::ReadFile(file);
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }

  // "world" is a member of the DuiTest base, so it is built before this initializer runs.
  std::string file = world.Path("shown.txt");
};

TEST_P(ShowLines, TellsWhatIsSeen) {
  const ShowCase& c = GetParam();
  // Points the setting at this case's file before the window exists, so the window is created with
  // the setting in place.
  world.SetEnv("DV_DUILIB_SHOW", file);
  TestWindow window(L"ShowWindow", L"XML_SHOW");
  // WS_VISIBLE shows the window while it is created, which writes a "shown" line.
  ASSERT_NE(window.Create(nullptr, L"Update", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0), nullptr);
  // Emptying the file after creation leaves only what "act" causes, so no expectation has to
  // repeat the creation's "shown" line.
  world.WriteFile("shown.txt", "");

  c.act(window);

  EXPECT_EQ(Lines(), c.lines);
  // The window is destroyed while the TestWindow object that owns it is still in scope.
  DestroyWindow(window.GetHWND());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowLines,
    ::testing::Values(
        ShowCase{"AWindowShownTellsItsShownTextsAndButtons",
                 [](TestWindow& w) {
                   // Hiding first makes the following show a real change. The show then lists the
                   // visible texts in quotes and the buttons in brackets.
                   ShowWindow(w.GetHWND(), SW_HIDE);
                   ShowWindow(w.GetHWND(), SW_SHOW);
                 },
                 {"[ui] " + kWindow + " hidden", "[ui] " + kWindow + " shown: \"Notice\" \"Restart the game.\" [OK]"}},
        ShowCase{"ShowingAShownWindowAgainTellsNothing", [](TestWindow& w) { ShowWindow(w.GetHWND(), SW_SHOW); }, {}},
        ShowCase{"ATextChangeIsToldOnce",
                 [](TestWindow& w) {
                   // The second SetText gives the same text, so it changes nothing and adds no
                   // line.
                   Control(w, L"content").SetText(L"Downloading");
                   Control(w, L"content").SetText(L"Downloading");
                 },
                 {"[ui] " + kWindow + " content: \"Downloading\""}},
        ShowCase{"AButtonTextIsToldInBrackets",
                 [](TestWindow& w) { Control(w, L"okbtn").SetText(L"Play"); },
                 {"[ui] " + kWindow + " okbtn: [Play]"}},
        ShowCase{"ATextChangeOfAHiddenWindowIsNotTold",
                 [](TestWindow& w) {
                   // Once the window is hidden, its text changes are not told; only the hiding is.
                   ShowWindow(w.GetHWND(), SW_HIDE);
                   Control(w, L"content").SetText(L"Downloading");
                 },
                 {"[ui] " + kWindow + " hidden"}},
        ShowCase{"ATextChangeInsideAHiddenContainerIsNotTold",
                 [](TestWindow& w) { Control(w, L"inner").SetText(L"changed"); },
                 {}},
        ShowCase{"AControlShownIsToldWithItsText",
                 [](TestWindow& w) {
                   // A control that is shown carries its text, here a button in brackets, while a
                   // control that is hidden carries none.
                   Control(w, L"retrybtn").SetVisible(true);
                   Control(w, L"retrybtn").SetVisible(false);
                 },
                 {"[ui] " + kWindow + " retrybtn shown [Retry]", "[ui] " + kWindow + " retrybtn hidden"}},
        ShowCase{"AContainerShownIsToldWithTheTextsInside",
                 [](TestWindow& w) { Control(w, L"folded").SetVisible(true); },
                 {"[ui] " + kWindow + " folded shown \"inside\""}},
        ShowCase{"AProgressBarTellsItsPercentWhenItChanges",
                 [](TestWindow& w) {
                   // 50 of 0..200 is 25%. 51 is 25.5% and adds no line, so the told percent does
                   // not change. 200 is 100%.
                   Bar(w).SetValue(50);
                   Bar(w).SetValue(51);
                   Bar(w).SetValue(200);
                 },
                 {"[ui] " + kWindow + " bar: 25%", "[ui] " + kWindow + " bar: 100%"}},
        ShowCase{"AProgressBarWithoutRoomStandsAtNothing",
                 [](TestWindow& w) {
                   // With a maximum of 0 the range from 0 to 0 is empty, and setting a value then
                   // tells nothing.
                   Bar(w).SetMaxValue(0);
                   Bar(w).SetValue(1);
                 },
                 {}},
        ShowCase{"ABarDrawnByItsWidthTellsItsPercent",
                 [](TestWindow& w) {
                   // The repeated 0.42 is unchanged and is told once; 1.0 then gives 100%.
                   SetWidth(w, 0.42);
                   SetWidth(w, 0.42);
                   SetWidth(w, 1.0);
                 },
                 {"[ui] " + kWindow + " fg: 42%", "[ui] " + kWindow + " fg: 100%"}}),
    [](const ::testing::TestParamInfo<ShowCase>& testInfo) { return std::string(testInfo.param.name); });

class ShowSetting : public DuiTest {
 protected:
  void SetUp() override {
    DuiTest::SetUp();
    AddSkin("XML_SHOW", Skin(kShowSkin));
  }

  // The window shown and a text changed, with the setting as given.
  void ShowAndChange() {
    TestWindow window(L"ShowWindow", L"XML_SHOW");
    // WS_VISIBLE makes creation show the window, so a "shown" line comes before the text change.
    ASSERT_NE(window.Create(nullptr, L"Update", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0), nullptr);
    Control(window, L"content").SetText(L"Downloading");
    DestroyWindow(window.GetHWND());
  }
};

TEST_F(ShowSetting, OffByDefaultAndWithZero) {
  // Each setting in the list is checked on its own and must leave standard error empty.
  for (const char* off : {"", "0"}) {
    world.SetEnv("DV_DUILIB_SHOW", off);
    ::testing::internal::CaptureStderr();
    ShowAndChange();
    // The message names the setting that failed.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "setting \"" << off << "\"";
  }
}

TEST_F(ShowSetting, OneSendsTheLinesToStandardError) {
  // With "1" the lines go to standard error instead of a file, each ended by '\n', in the order
  // they happened.
  world.SetEnv("DV_DUILIB_SHOW", "1");
  ::testing::internal::CaptureStderr();
  ShowAndChange();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[ui] " + kWindow +
                                                          " shown: \"Notice\" \"Restart the game.\" [OK]\n[ui] " +
                                                          kWindow + " content: \"Downloading\"\n");
}

TEST_F(ShowSetting, TheWindowsTitleIsToldAsItStandsWhenShown) {
  world.SetEnv("DV_DUILIB_SHOW", "1");
  ::testing::internal::CaptureStderr();
  TestWindow window(L"ShowWindow", L"XML_SHOW");
  // Without WS_VISIBLE nothing is shown yet, so the title can be changed before the first "shown"
  // line.
  ASSERT_NE(window.Create(nullptr, L"Update", WS_POPUP, 0, 0, 0, 0, 0), nullptr);
  // The title is replaced after Create, and the shown line must carry this one, not the "Update"
  // given to Create.
  SetWindowTextW(window.GetHWND(), L"更新 2.0");
  ShowWindow(window.GetHWND(), SW_SHOW);
  DestroyWindow(window.GetHWND());
  // Capture runs through DestroyWindow, and the expectation holds only the "shown" line, so
  // destroying the window adds none here.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[ui] ShowWindow \"更新 2.0\" shown: \"Notice\" \"Restart the game.\" [OK]\n");
}

}  // namespace
