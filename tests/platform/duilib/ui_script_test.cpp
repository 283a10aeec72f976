// The scripted person: reading a script, and running its steps on this thread's timer through the
// loops the thread runs, a modal box's included.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "duilib_test_support.h"
#include "internal/ui_script.h"
#include "kit/message_pump.h"
#include "win32/shell_browse.h"

namespace {

using namespace duilib_test;
using duilib_impl::ParseUiScript;
using duilib_impl::UiScriptRunner;
using duilib_impl::UiScriptStep;
namespace Inspect = DuiLib::Inspect;

// One control for each kind of step. "edit_account" is typed into, "chk_agree" and "list_servers"
// are selected, "btn_ask" opens the modal box, "btn_off" is disabled so a click on it fails, and
// "web_page" completes documents.
const char* const kScriptFormSkin =
    "<VerticalLayout name=\"root\">"
    "  <Label name=\"lab_state\" height=\"20\"/>"
    "  <Edit name=\"edit_account\" height=\"20\"/>"
    "  <CheckBox name=\"chk_agree\" height=\"20\"/>"
    "  <List name=\"list_servers\" height=\"40\"><ListLabelElement text=\"a\"/><ListLabelElement text=\"b\"/></List>"
    "  <Button name=\"btn_ask\" text=\"Ask\" height=\"20\"/>"
    "  <Button name=\"btn_off\" height=\"20\" enabled=\"false\"/>"
    "  <WebBrowser name=\"web_page\" height=\"20\"/>"
    "</VerticalLayout>";

// The Answer step logs this box's text and button as it saw them.
const char* const kScriptBoxSkin =
    "<VerticalLayout name=\"root\">"
    "  <Label name=\"content\" text=\"Really go on?\" height=\"40\"/>"
    "  <Button name=\"btn_yes\" text=\"Yes\" height=\"30\"/>"
    "</VerticalLayout>";

// "btn_yes" closes the box with 1.
class ScriptedBox : public TestWindow {
 public:
  ScriptedBox() : TestWindow(L"ScriptedBox", L"XML_SCRIPT_BOX") {}
  // Close(1) ends the box's ShowModal loop with 1.
  void OnYes(DuiLib::TNotifyUI& /*msg*/) { Close(1); }

  DUI_DECLARE_MESSAGE_MAP()
};

// Routes clicks on "btn_yes" to OnYes, with TestWindow's map as the base.
DUI_BEGIN_MESSAGE_MAP(ScriptedBox, TestWindow)
DUI_ON_CLICK_CTRNAME(L"btn_yes", OnYes)
DUI_END_MESSAGE_MAP()

// "btn_ask" asks in a modal box and shows the answer in "lab_state".
class ScriptedForm : public TestWindow {
 public:
  ScriptedForm() : TestWindow(L"ScriptedForm", L"XML_SCRIPT_FORM") {}
  // The box lives on this stack frame, and ShowModal runs its own loop until Close. An answer of 1
  // shows "yes" and any other shows "no".
  void OnAsk(DuiLib::TNotifyUI& /*msg*/) {
    ScriptedBox box;
    box.CreateTopLevel(GetHWND(), WS_POPUP);
    const UINT answer = box.ShowModal();
    Manager().FindControl(L"lab_state")->SetText(answer == 1 ? L"yes" : L"no");
  }

  DUI_DECLARE_MESSAGE_MAP()
};

DUI_BEGIN_MESSAGE_MAP(ScriptedForm, TestWindow)
DUI_ON_CLICK_CTRNAME(L"btn_ask", OnAsk)
DUI_END_MESSAGE_MAP()

class UiScript : public DuiTest {
 protected:
  void SetUp() override {
    DuiTest::SetUp();
    AddSkin("XML_SCRIPT_FORM", Skin(kScriptFormSkin));
    AddSkin("XML_SCRIPT_BOX", Skin(kScriptBoxSkin));
  }

  // Runs the script to its end on this thread; the lines it logged.
  std::vector<std::string> Run(const std::string& xml) {
    std::string error;
    // A nullopt result means "error" holds the reason, which is then logged with the failure.
    std::optional<std::vector<UiScriptStep>> steps = ParseUiScript(xml, error);
    EXPECT_TRUE(steps) << error;
    if (!steps) return {};
    std::vector<std::string> lines;
    // "lines" and the runner both live in this function, so the logging lambda never outlives what
    // it captures. PumpUntil keeps this thread's loop running until the runner ends.
    UiScriptRunner runner(std::move(*steps), [&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(kit::PumpUntil([&] { return runner.ended(); }));
    return lines;
  }
};

TEST_F(UiScript, APersonsStepsRunThroughTheFormAndItsModalBoxEachLogged) {
  ScriptedForm form;
  ASSERT_NE(form.CreateTopLevel(), nullptr);

  // Steps 6 and 7 depend on the click. The Answer is given inside the box's loop, which runs
  // within the click on btn_ask, and "yes" appears only once that click has finished.
  std::vector<std::string> lines = Run(R"(<Script>
    <Wait window="ScriptedForm" control="btn_ask"/>
    <Type window="ScriptedForm" control="edit_account" text="secret"/>
    <Select window="ScriptedForm" control="chk_agree"/>
    <Select window="ScriptedForm" control="list_servers" item="1"/>
    <Click window="ScriptedForm" control="btn_ask"/>
    <Answer window="ScriptedBox" button="btn_yes"/>
    <Wait window="ScriptedForm" control="lab_state" text="yes"/>
  </Script>)");

  const std::vector<std::string> expected = {
      "script of 7 steps started",
      "step 1: wait for btn_ask in ScriptedForm",
      "step 1 done",
      "step 2: type 6 characters into edit_account in ScriptedForm",
      "step 2 done",
      "step 3: select chk_agree in ScriptedForm",
      "step 3 done",
      "step 4: select item 1 of list_servers in ScriptedForm",
      "step 4 done",
      "step 5: click btn_ask in ScriptedForm",
      // The box's loop runs inside the click: the answer is given there.
      "step 6: answer ScriptedBox with btn_yes",
      "step 6: the box showed \"Really go on?\" [Yes]",
      "step 6 done",
      "step 5 done",
      "step 7 done",
      "script done",
  };
  // Step 7 may begin while the box's loop is still ending, or after the click returned.
  const std::string step7 = "step 7: wait for lab_state in ScriptedForm to show \"yes\"";
  // Step 7's start may fall anywhere after step 6 is done. Its line is found, checked to come
  // after "step 6 done", and removed before the rest is compared in order.
  const auto begun = std::find(lines.begin(), lines.end(), step7);
  ASSERT_NE(begun, lines.end());
  EXPECT_GT(begun - std::find(lines.begin(), lines.end(), "step 6 done"), 0);
  lines.erase(begun);
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(Inspect::ReadControl(form.GetHWND(), L"edit_account")->text, L"secret");
  EXPECT_TRUE(Inspect::ReadControl(form.GetHWND(), L"chk_agree")->selected);
  DestroyWindow(form.GetHWND());
}

// The address may carry a login code: the log tells only its length.
TEST_F(UiScript, APageThePersonLandsOnCompletesInTheBrowserControl) {
  ScriptedForm form;
  ASSERT_NE(form.CreateTopLevel(), nullptr);

  // The url is 36 characters, and the log gives only that count, never the text.
  const std::vector<std::string> lines = Run(R"(<Script>
    <Complete window="ScriptedForm" control="web_page" url="https://landing.example/?code=SECRET"/>
  </Script>)");

  EXPECT_EQ(lines, (std::vector<std::string>{"script of 1 steps started",
                                             "step 1: complete a document of 36 characters in web_page in ScriptedForm",
                                             "step 1 done", "script done"}));
  EXPECT_EQ(Inspect::ReadControl(form.GetHWND(), L"web_page")->url, L"https://landing.example/?code=SECRET");
  DestroyWindow(form.GetHWND());
}

// The shell's folder dialog is no toolkit window: the person's pick is given before it opens.
TEST_F(UiScript, AFolderStepAnswersTheFolderDialogsThatOpenLater) {
  // The path holds ")\"", which would end a plain R"( string, so the raw string uses an "xml"
  // delimiter.
  const std::vector<std::string> lines = Run(R"xml(<Script><Folder path="D:/Games (x86)"/></Script>)xml");
  EXPECT_EQ(lines, (std::vector<std::string>{"script of 1 steps started",
                                             "step 1: answer folder dialogs with \"D:/Games (x86)\"", "step 1 done",
                                             "script done"}));
  // Both dialogs get the same pick, so the answer is kept for each later dialog, not used up by
  // the first.
  for (int dialog = 0; dialog < 2; ++dialog) {
    wchar_t name[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.pszDisplayName = name;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    ASSERT_NE(chosen, nullptr) << dialog;
    wchar_t path[MAX_PATH] = {};
    EXPECT_TRUE(SHGetPathFromIDListW(chosen, path));
    EXPECT_EQ(std::wstring(path), L"D:/Games (x86)");
    // The item list returned by the dialog is freed after its path is read.
    ILFree(chosen);
  }
  // Clears the handler the Folder step left in place, so dialogs in later tests are not answered.
  win32_standin::SetBrowseForFolderHandler(nullptr);
}

// A person told from outside the process when to go on: the step is done once the file is there.
TEST_F(UiScript, AWaitForAFileGoesOnOnceTheFileIsThere) {
  ScriptedForm form;
  ASSERT_NE(form.CreateTopLevel(), nullptr);
  // The file does not exist yet, so step 1 has to wait.
  const std::string go = world.Path("go");
  std::string error;
  std::optional<std::vector<UiScriptStep>> steps = ParseUiScript(
      "<Script><Wait file=\"" + go + "\"/><Select window=\"ScriptedForm\" control=\"chk_agree\"/></Script>", error);
  ASSERT_TRUE(steps) << error;
  std::vector<std::string> lines;
  UiScriptRunner runner(std::move(*steps), [&lines](const std::string& line) { lines.push_back(line); });
  const std::string waiting = "step 1: wait for the file " + go;
  // Pumps until step 1 has begun, so the file is written only while the step is waiting.
  ASSERT_TRUE(kit::PumpUntil([&] { return std::find(lines.begin(), lines.end(), waiting) != lines.end(); }));

  world.WriteFile("go", "");
  ASSERT_TRUE(kit::PumpUntil([&] { return runner.ended(); }));
  EXPECT_EQ(lines, (std::vector<std::string>{"script of 2 steps started", waiting, "step 1 done",
                                             "step 2: select chk_agree in ScriptedForm", "step 2 done",
                                             "script done"}));
  EXPECT_TRUE(Inspect::ReadControl(form.GetHWND(), L"chk_agree")->selected);
  DestroyWindow(form.GetHWND());
}

// Each case is a step that fails within 100 ms, followed by a click on "btn_ask". The failed step
// stops the script, so the click never runs and "script done" is never logged.
TEST_F(UiScript, AStepThatCannotBeDoneInItsTimeStopsTheScript) {
  ScriptedForm form;
  ASSERT_NE(form.CreateTopLevel(), nullptr);
  struct Case {
    const char* name;
    std::string step;
    std::string begun;
  } cases[] = {
      {"a disabled button", R"(<Click window="ScriptedForm" control="btn_off" timeout="100"/>)",
       "step 1: click btn_off in ScriptedForm"},
      {"a missing window", R"(<Wait window="NoSuchWindow" timeout="100"/>)", "step 1: wait for NoSuchWindow"},
      {"a text never shown", R"(<Wait window="ScriptedForm" control="lab_state" text="never" timeout="100"/>)",
       "step 1: wait for lab_state in ScriptedForm to show \"never\""},
      {"a file never made", "<Wait file=\"" + world.Path("never") + "\" timeout=\"100\"/>",
       "step 1: wait for the file " + world.Path("never")},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines =
        Run("<Script>" + c.step + R"(<Click window="ScriptedForm" control="btn_ask"/></Script>)");
    EXPECT_EQ(lines,
              (std::vector<std::string>{"script of 2 steps started", c.begun, "step 1 failed: not done in 100 ms"}))
        << c.name;
  }
  // Across all four cases the form never saw a click on "btn_ask".
  const std::vector<std::wstring> seen = form.Seen();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), L"click:btn_ask"), 0) << "nothing after the failed step was done";
  DestroyWindow(form.GetHWND());
}

// Each bad script must fail to parse, with an error that starts with the expected text.
TEST(UiScriptText, WhatIsNotAScriptIsTold) {
  struct Case {
    const char* name;
    const char* xml;
    const char* error;
  } cases[] = {
      {"not XML", "<Script>", "not XML: "},
      {"another root", "<Steps/>", "the root is not <Script>"},
      {"an unknown step", R"(<Script><Hover window="W" control="c"/></Script>)", "unknown step <Hover>"},
      {"no window", R"(<Script><Click control="c"/></Script>)", "<Click> names no window"},
      {"neither a window nor a file to wait for", R"(<Script><Wait/></Script>)", "<Wait> names no window"},
      {"an empty file to wait for", R"(<Script><Wait file=""/></Script>)", "<Wait> has an empty file"},
      {"no control to click", R"(<Script><Click window="W"/></Script>)", "<Click> names no control"},
      {"no button to answer with", R"(<Script><Answer window="W" control="c"/></Script>)", "<Answer> names no button"},
      {"nothing to type", R"(<Script><Type window="W" control="c"/></Script>)", "<Type> has no text"},
      {"no page to complete", R"(<Script><Complete window="W" control="b"/></Script>)", "<Complete> has no url"},
      {"no folder to pick", R"(<Script><Folder path=""/></Script>)", "<Folder> has no path"},
      {"a timeout of words", R"(<Script><Wait window="W" timeout="soon"/></Script>)",
       "<Wait> has a timeout that is not a number of milliseconds"},
      {"a zero timeout", R"(<Script><Wait window="W" timeout="0"/></Script>)",
       "<Wait> has a timeout that is not a number of milliseconds"},
      {"a negative item", R"(<Script><Select window="W" control="l" item="-1"/></Script>)",
       "<Select> has an item that is not an index"},
      {"selected as a number", R"(<Script><Select window="W" control="o" selected="1"/></Script>)",
       "<Select> has selected neither true nor false"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseUiScript(c.xml, error)) << c.name;
    // rfind from position 0 matches only at the start, so the error only has to begin with the
    // expected text, as "not XML: " does before the parser's detail.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
  }

  std::string error;
  // An XML comment is skipped and not counted as a step, and the selected and timeout attributes
  // are read as given: false and 250 ms.
  std::optional<std::vector<UiScriptStep>> steps = ParseUiScript(
      R"(<Script><!-- a note --><Select window="W" control="o" selected="false" timeout="250"/></Script>)", error);
  ASSERT_TRUE(steps) << error;
  ASSERT_EQ(steps->size(), 1u);
  EXPECT_EQ((*steps)[0].kind, UiScriptStep::Kind::kSelect);
  EXPECT_FALSE((*steps)[0].selected);
  EXPECT_EQ((*steps)[0].timeout, std::chrono::milliseconds(250));
}

}  // namespace
