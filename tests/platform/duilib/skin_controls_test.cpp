// Skins built into controls: the element kinds, their attributes, layout and placement, tab
// pages, language texts and the browser host.
#include <gtest/gtest.h>

#include <thread>

#include "duilib_test_support.h"
#include "kit/message_pump.h"
#include "kit/wait.h"

namespace {

using namespace duilib_test;
using kit::PumpUntil;
namespace Inspect = DuiLib::Inspect;

// The fixture builds this skin at 400 by 300. An inset of 10 leaves the children 10..390 across
// and 10..290 down. "Fancy" is made by PanelWindow. Nothing makes "Unknown", so it and its button
// are dropped. Each float element takes no room in its layout and is placed by "pos" or
// "floatpercent" relative to its parent.
const char* const kPanelSkin =
    "<VerticalLayout name=\"root\" inset=\"10,10,10,10\" bkcolor=\"#FF565656\" bkimage=\"img/bg.png\">"
    "  <HorizontalLayout name=\"top_bar\" height=\"30\">"
    "    <Label name=\"wnd_title\" text=\"{c #FF0000}Title{/c}\" tooltip=\"tip\" userdata=\"u\"/>"
    "    <Button name=\"closebtn\" width=\"30\" normalimage=\"file='n.png'\" hotimage=\"file='h.png'\""
    "            pushedimage=\"file='p.png'\"/>"
    "  </HorizontalLayout>"
    "  <Container name=\"progress_area\" height=\"40\">"
    "    <Label name=\"lab_bg\"/>"
    "    <Label name=\"lab_fg\" float=\"true\" floatpercent=\"0,0,0.25,1\"/>"
    "    <Button name=\"minbtn\" float=\"true\" pos=\"5,5,25,25\"/>"
    "  </Container>"
    "  <Edit name=\"path_edit\" height=\"20\" enabled=\"false\"/>"
    "  <Progress name=\"bar\" min=\"0\" max=\"200\" value=\"50\" height=\"10\"/>"
    "  <TabLayout name=\"tabs\" selectedid=\"1\">"
    "    <Label name=\"page0\"/>"
    "    <Label name=\"page1\"/>"
    "  </TabLayout>"
    "  <WebBrowser name=\"ActiveXIE\" delaycreate=\"false\" visible=\"false\"/>"
    "  <Fancy name=\"custom\"/>"
    "  <Unknown name=\"skipped\"><Button name=\"inside_unknown\"/></Unknown>"
    "  <Option name=\"opt\" float=\"true\" pos=\"0,0,10,10\"/>"
    "  <CheckBox name=\"check\" float=\"true\" pos=\"0,0,10,10\"/>"
    "  <Text name=\"text\" float=\"true\" pos=\"0,0,10,10\"/>"
    "  <Control name=\"plain\" float=\"true\" pos=\"0,0,10,10\"/>"
    "  <ActiveX name=\"activex\" float=\"true\" pos=\"0,0,10,10\"/>"
    "  <List name=\"list\" float=\"true\" pos=\"0,0,10,10\"><ListLabelElement name=\"item\"/></List>"
    "</VerticalLayout>";

// Makes the skin's "Fancy" elements.
class PanelWindow : public TestWindow {
 public:
  // The skin may be a registered name or a file path under the resource folder, as the SkinFiles
  // test passes.
  explicit PanelWindow(const wchar_t* skin = L"XML_PANEL") : TestWindow(L"PanelWindow", skin) {}
  // Makes a label for "Fancy" and returns null for any other class. The Unknown element, which
  // nothing else makes, is then dropped with what it holds.
  DuiLib::CControlUI* CreateControl(DuiLib::LPCTSTR pstrClass) override {
    return std::wstring(pstrClass) == L"Fancy" ? new DuiLib::CLabelUI : nullptr;
  }
};

class SkinControls : public DuiTest {
 protected:
  // The skin is registered before CreateTopLevel loads it, and a failed ASSERT here stops the test
  // before its body.
  void SetUp() override {
    DuiTest::SetUp();
    AddSkin("XML_PANEL", Skin(kPanelSkin, "400,300"));
    hwnd = window.CreateTopLevel();
    ASSERT_NE(hwnd, nullptr);
  }
  // IsWindow avoids destroying a window that was never made or is already gone.
  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    DuiTest::TearDown();
  }

  // A missing control records a failure and yields a default state, so later field checks fail
  // instead of crashing. The name is narrowed char by char, which suits the ASCII names used here.
  Inspect::ControlState Read(const wchar_t* name) {
    std::optional<Inspect::ControlState> state = Inspect::ReadControl(hwnd, name);
    EXPECT_TRUE(state) << "no control " << std::string(name, name + wcslen(name));
    return state.value_or(Inspect::ControlState());
  }

  // Built with the fixture, before SetUp creates its window and sets "hwnd".
  PanelWindow window;
  HWND hwnd = nullptr;
};

// RECT has no operator==, so the four edges are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Formats "left,top,right,bottom" for failure messages.
std::string Show(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// "custom" reads as LabelUI because PanelWindow made it, and "text" also builds a LabelUI.
TEST_F(SkinControls, EachElementBecomesItsControl) {
  struct Case {
    const wchar_t* name;
    const wchar_t* className;
  } cases[] = {
      {L"root", L"VerticalLayoutUI"},
      {L"top_bar", L"HorizontalLayoutUI"},
      {L"wnd_title", L"LabelUI"},
      {L"closebtn", L"ButtonUI"},
      {L"progress_area", L"ContainerUI"},
      {L"path_edit", L"EditUI"},
      {L"bar", L"ProgressUI"},
      {L"tabs", L"TabLayoutUI"},
      {L"ActiveXIE", L"WebBrowserUI"},
      {L"custom", L"LabelUI"},
      {L"opt", L"OptionUI"},
      {L"check", L"CheckBoxUI"},
      {L"text", L"LabelUI"},
      {L"plain", L"ControlUI"},
      {L"activex", L"ActiveXUI"},
      {L"list", L"ListUI"},
      {L"item", L"ListLabelElementUI"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.name).className, c.className);
  EXPECT_FALSE(Inspect::ReadControl(hwnd, L"skipped")) << "an element nobody makes is skipped";
  EXPECT_FALSE(Inspect::ReadControl(hwnd, L"inside_unknown")) << "with what it holds";
}

TEST_F(SkinControls, AttributesReadBack) {
  Inspect::ControlState root = Read(L"root");
  EXPECT_EQ(root.bkColor, 0xFF565656u);
  EXPECT_EQ(root.bkImage, L"img/bg.png");
  Inspect::ControlState title = Read(L"wnd_title");
  EXPECT_EQ(title.text, L"{c #FF0000}Title{/c}") << "markup is kept as text";
  EXPECT_EQ(title.toolTip, L"tip");
  EXPECT_EQ(title.userData, L"u");
  Inspect::ControlState close = Read(L"closebtn");
  EXPECT_EQ(close.normalImage, L"file='n.png'");
  EXPECT_EQ(close.hotImage, L"file='h.png'");
  EXPECT_EQ(close.pushedImage, L"file='p.png'");
  EXPECT_FALSE(Read(L"path_edit").enabled);
  EXPECT_EQ(Read(L"bar").value, 50);
  Inspect::ControlState browser = Read(L"ActiveXIE");
  EXPECT_FALSE(browser.delayCreate);
  EXPECT_FALSE(browser.visible);

  // The lambda runs on the window's thread with its paint manager, so later reads see its changes.
  Inspect::RunOnWindowThread(hwnd, [](DuiLib::CPaintManagerUI& manager) {
    manager.FindControl(L"top_bar")->SetAttribute(L"bkcolor", L"#FF123456");
    manager.FindControl(L"closebtn")->SetAttribute(L"normalimage", L"file='img_main_btn_service' source='0,0,100,40'");
    // An unknown attribute is dropped without failing; nothing reads it back.
    manager.FindControl(L"bar")->SetAttribute(L"unknown", L"ignored");
  });
  EXPECT_EQ(Read(L"top_bar").bkColor, 0xFF123456u);
  EXPECT_EQ(Read(L"closebtn").normalImage, L"file='img_main_btn_service' source='0,0,100,40'");
}

// From the inset: top_bar is 10..40 and closebtn's width 30 takes 360..390. progress_area is
// 40..80 and lab_fg is 0.25 × 380 = 95 wide, so 10..105. minbtn adds its pos to the corner
// (10,40). path_edit is 80..100 and bar 100..110. The last 180 pixels, 110..290, split 90 each
// between tabs and custom, since float elements and the hidden browser take no room.
TEST_F(SkinControls, LayoutsPlaceTheirChildren) {
  struct Case {
    const wchar_t* name;
    RECT pos;
  } cases[] = {
      {L"root", {0, 0, 400, 300}},        {L"top_bar", {10, 10, 390, 40}},
      {L"wnd_title", {10, 10, 360, 40}},  // shares what the fixed width leaves
      {L"closebtn", {360, 10, 390, 40}},  {L"progress_area", {10, 40, 390, 80}},
      {L"lab_bg", {10, 40, 390, 80}},  // fills its container
      {L"lab_fg", {10, 40, 105, 80}},  // a quarter of the parent's width
      {L"minbtn", {15, 45, 35, 65}},   // relative to the parent's corner
      {L"path_edit", {10, 80, 390, 100}}, {L"bar", {10, 100, 390, 110}},
      {L"tabs", {10, 110, 390, 200}},  // the hidden browser takes no room
      {L"custom", {10, 200, 390, 290}},   {L"page1", {10, 110, 390, 200}},
  };
  for (const Case& c : cases) {
    RECT pos = Read(c.name).pos;
    // On failure the message names the control and its actual rect.
    EXPECT_TRUE(SameRect(pos, c.pos)) << std::string(c.name, c.name + wcslen(c.name)) << ": " << Show(pos);
  }
}

// Hiding top_bar moves progress_area to 10..50. minbtn was set to (300,50), which is (290,10) from
// its old corner (10,40), so from the new corner (10,10) it lands at (300,20). lab_fg is 0.57 ×
// 380 = 216.6 wide, placed at 10 + 216.6 → 227.
TEST_F(SkinControls, PlacementFollowsChangesAndKeepsFloatingPositions) {
  Inspect::RunOnWindowThread(hwnd, [](DuiLib::CPaintManagerUI& manager) {
    manager.FindControl(L"minbtn")->SetPos(RECT{300, 50, 320, 70});
    manager.FindControl(L"lab_fg")->SetFloatPercent(DuiLib::TPercentInfo{0.0, 0.0, 0.57, 1.0});
    manager.FindControl(L"top_bar")->SetVisible(false);
  });
  EXPECT_TRUE(SameRect(Read(L"progress_area").pos, RECT{10, 10, 390, 50})) << "moved up";
  EXPECT_TRUE(SameRect(Read(L"minbtn").pos, RECT{300, 20, 320, 40})) << "kept relative to its parent";
  EXPECT_TRUE(SameRect(Read(L"lab_fg").pos, RECT{10, 10, 227, 50})) << Show(Read(L"lab_fg").pos);

  // At 500 wide the content is 480, so lab_fg ends at 10 + 0.57 × 480 = 283.6 → 284. top_bar stays
  // hidden, so path_edit sits at 50..70.
  MoveWindow(hwnd, 0, 0, 500, 300, FALSE);
  EXPECT_TRUE(SameRect(Read(L"lab_fg").pos, RECT{10, 10, 284, 50})) << "the window's size lays it out again";
  EXPECT_TRUE(SameRect(Read(L"path_edit").pos, RECT{10, 50, 490, 70}));

  Inspect::RunOnWindowThread(hwnd, [](DuiLib::CPaintManagerUI& manager) {
    // With a fixed width of 100 the estimate is 100 by the skin's height of 20, and the next
    // layout gives 10..110.
    manager.FindControl(L"path_edit")->SetFixedWidth(100);
    DuiLib::CDuiSize estimate = manager.FindControl(L"path_edit")->EstimateSize(DuiLib::CDuiSize{0, 0});
    EXPECT_EQ(estimate.cx, 100);
    EXPECT_EQ(estimate.cy, 20);
  });
  EXPECT_TRUE(SameRect(Read(L"path_edit").pos, RECT{10, 50, 110, 70}));
}

// selectedid="1" starts on page1. With two pages, index 2 is refused with false and leaves the
// selection at 0, and the page shown fills the tab layout's rect.
TEST_F(SkinControls, ATabLayoutShowsOnePage) {
  EXPECT_EQ(Read(L"tabs").curSel, 1);
  EXPECT_FALSE(Read(L"page0").visible);
  EXPECT_TRUE(Read(L"page1").visible);

  bool selected = false;
  bool outOfRange = true;
  Inspect::RunOnWindowThread(hwnd, [&](DuiLib::CPaintManagerUI& manager) {
    auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(manager.FindControl(L"tabs"));
    selected = tabs->SelectItem(0);
    outOfRange = tabs->SelectItem(2);
  });
  EXPECT_TRUE(selected);
  EXPECT_FALSE(outOfRange);
  EXPECT_EQ(Read(L"tabs").curSel, 0);
  EXPECT_TRUE(Read(L"page0").shown);
  EXPECT_FALSE(Read(L"page1").visible);
  EXPECT_TRUE(SameRect(Read(L"page0").pos, RECT{10, 110, 390, 200}));
}

// Reports completed documents.
class CompletedPages : public DuiLib::CWebBrowserEventHandler {
 public:
  std::vector<std::wstring> urls;
  void DocumentComplete(DuiLib::CWebBrowserUI* /*browser*/, DuiLib::LPCTSTR url) override { urls.push_back(url); }
};

TEST_F(SkinControls, TheBrowserHostNavigatesAndReportsCompletedDocuments) {
  CompletedPages pages;
  // Completing a document with no handler set still returns true.
  EXPECT_TRUE(Inspect::FireDocumentComplete(hwnd, L"ActiveXIE", L"https://example.test/nobody")) << "no handler yet";
  Inspect::RunOnWindowThread(hwnd, [&pages](DuiLib::CPaintManagerUI& manager) {
    auto* browser = dynamic_cast<DuiLib::CWebBrowserUI*>(manager.FindControl(L"ActiveXIE"));
    browser->SetWebBrowserEventHandler(&pages);
    // Navigate2 records the url but completes nothing; only FireDocumentComplete calls the
    // handler.
    browser->Navigate2(L"https://login.example.test/start");
  });
  EXPECT_EQ(Read(L"ActiveXIE").url, L"https://login.example.test/start");
  EXPECT_TRUE(pages.urls.empty()) << "nothing loads by itself";

  // A completed document both reaches the handler and becomes the control's url.
  ASSERT_TRUE(Inspect::FireDocumentComplete(hwnd, L"ActiveXIE", L"https://login.example.test/done?code=abc&state=1"));
  EXPECT_EQ(pages.urls, std::vector<std::wstring>{L"https://login.example.test/done?code=abc&state=1"});
  EXPECT_EQ(Read(L"ActiveXIE").url, L"https://login.example.test/done?code=abc&state=1");
  // The call returns false when the named control is not a browser.
  EXPECT_FALSE(Inspect::FireDocumentComplete(hwnd, L"closebtn", L"https://x.test/")) << "not a browser";
}

TEST(SkinFiles, ASkinMayBeAFileUnderTheResourceFolder) {
  kit::TempWorld world;
  // The skin is written as a file, and its name below is its path relative to the folder given to
  // SetResourcePath.
  world.WriteFile("res/xml/channel_ie_browserwnd.xml",
                  Skin("<Container name=\"root\"><WebBrowser name=\"ActiveXIE\"/></Container>", "600,458"));
  DuiLib::CPaintManagerUI::SetResourcePath(Wide(world.Path("res")).c_str());
  PanelWindow window(L"xml/channel_ie_browserwnd.xml");
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(Inspect::ReadControl(hwnd, L"ActiveXIE"));
  DestroyWindow(hwnd);
  // Term comes after the window is destroyed.
  DuiLib::CPaintManagerUI::Term();
}

class LanguageTexts : public DuiTest {
 protected:
  void SetUp() override {
    DuiTest::SetUp();
    // Both controls take their text from an id. The "de" file has both ids, and the "fr" file has
    // only "Notice".
    AddSkin("XML_TEXTS", Skin("<VerticalLayout name=\"root\">"
                              "  <Label name=\"wnd_title\" textid=\"Notice\"/>"
                              "  <Button name=\"btn_apply\" textid=\"OK\"/>"
                              "</VerticalLayout>"));
    AddResource("de", "lang/de.xml", "<texts><text id=\"Notice\">Hinweis</text><text id=\"OK\">Gut</text></texts>");
    AddResource("fr", "lang/fr.xml", "<texts><text id=\"Notice\">Avis</text></texts>");
  }

  // The language is set first and then the texts are reloaded, so the reload reads the new
  // language.
  static void Switch(const wchar_t* language) {
    DuiLib::CResourceManager::GetInstance()->SetLanguage(language);
    DuiLib::CResourceManager::GetInstance()->ReloadText();
  }
};

TEST_F(LanguageTexts, ControlsShowTheTextOfTheirIdAndFollowAReload) {
  Switch(L"de");
  TestWindow window(L"TextsWindow", L"XML_TEXTS");
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(Inspect::ReadControl(hwnd, L"wnd_title")->text, L"Hinweis");
  EXPECT_EQ(Inspect::ReadControl(hwnd, L"btn_apply")->text, L"Gut");

  // A text set by code replaces the id's text and is kept through the next switch.
  Inspect::RunOnWindowThread(
      hwnd, [](DuiLib::CPaintManagerUI& manager) { manager.FindControl(L"btn_apply")->SetText(L"Set by code"); });
  Switch(L"fr");
  EXPECT_EQ(Inspect::ReadControl(hwnd, L"wnd_title")->text, L"Avis");
  EXPECT_EQ(Inspect::ReadControl(hwnd, L"btn_apply")->text, L"Set by code") << "a text set by code stays";
  DestroyWindow(hwnd);
}

TEST_F(LanguageTexts, WindowsOfOtherThreadsTakeTheNewTextsInTheirLoop) {
  Switch(L"de");
  std::atomic<bool> stop{false};
  // The window lives on its own thread and pumps messages until "stop" is set or 20 seconds pass,
  // then destroys itself there.
  std::thread ui([&stop] {
    TestWindow window(L"OtherThreadTexts", L"XML_TEXTS");
    HWND hwnd = window.CreateTopLevel();
    PumpUntil([&stop] { return stop.load(); }, std::chrono::seconds(20));
    DestroyWindow(hwnd);
  });
  HWND hwnd = nullptr;
  // Polls until the other thread's window exists, storing its handle for the reads below.
  ASSERT_TRUE(kit::WaitUntil([&] { return (hwnd = Inspect::FirstWindowOfClass(L"OtherThreadTexts")) != nullptr; }));
  EXPECT_EQ(Inspect::ReadControl(hwnd, L"wnd_title")->text, L"Hinweis");
  Switch(L"fr");
  // That window takes the new texts in its own loop, so the test waits instead of reading once.
  EXPECT_TRUE(kit::WaitUntil([&] { return Inspect::ReadControl(hwnd, L"wnd_title")->text == L"Avis"; }));
  // French has no "OK" id, so the button shows the id itself.
  EXPECT_EQ(Inspect::ReadControl(hwnd, L"btn_apply")->text, L"OK") << "no French text: the id";
  // Setting "stop" ends the pump so join can return.
  stop = true;
  ui.join();
}

}  // namespace
