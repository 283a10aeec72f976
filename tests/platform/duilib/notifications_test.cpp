// Notifications of controls and their dispatch through message maps.
#include <gtest/gtest.h>

#include "duilib_test_support.h"

namespace {

using namespace duilib_test;
namespace Inspect = DuiLib::Inspect;
using Texts = std::vector<std::wstring>;

// Tests how control notifications reach handlers in a window's message map. A map entry for a
// named control is chosen over an entry for any control, also across a derived map. An overridden
// OnClick replaces the default click handling. Grouped options select exclusively, while ungrouped
// options and check boxes toggle. List selection raises itemselect with the new and old index.
// MappedWindow records each handler it enters as handler:sender, while Seen() from TestWindow
// lists the notifications the window saw as type:sender. In the skin, opt_a starts selected in
// group g, and btn_boot is a check box.
const char* const kNotifyingFormSkin =
    "<VerticalLayout name=\"root\">"
    "  <Button name=\"btn_apply\" height=\"20\"/>"
    "  <Button name=\"closebtn\" height=\"20\"/>"
    "  <Button name=\"btn_other\" height=\"20\"/>"
    "  <Option name=\"opt_a\" group=\"g\" selected=\"true\" height=\"20\"/>"
    "  <Option name=\"opt_b\" group=\"g\" height=\"20\"/>"
    "  <Option name=\"opt_free\" height=\"20\"/>"
    "  <CheckBox name=\"btn_boot\" height=\"20\"/>"
    "  <List name=\"lang_list\">"
    "    <ListLabelElement text=\"English\" userdata=\"en\"/>"
    "    <ListLabelElement text=\"Deutsch\" userdata=\"de\"/>"
    "  </List>"
    "</VerticalLayout>";

// Records what reaches its handlers, as "handler:sender".
class MappedWindow : public TestWindow {
 public:
  // The class name is a parameter so DerivedWindow can register under its own class name.
  explicit MappedWindow(const wchar_t* className = L"MappedWindow") : TestWindow(className, L"XML_FORM") {}
  Texts handled;

  void OnApply(DuiLib::TNotifyUI& msg) { handled.push_back(L"apply:" + msg.pSender->GetName()); }
  void OnCloseButton(DuiLib::TNotifyUI& msg) { handled.push_back(L"closebutton:" + msg.pSender->GetName()); }
  void OnBoot(DuiLib::TNotifyUI& msg) { handled.push_back(L"boot:" + msg.pSender->GetName()); }
  void OnAnySelect(DuiLib::TNotifyUI& msg) { handled.push_back(L"select:" + msg.pSender->GetName()); }
  // wParam carries the new index and lParam the old one; selecting item 1 while nothing is
  // selected records "item:1<--1".
  void OnItem(DuiLib::TNotifyUI& msg) {
    handled.push_back(L"item:" + std::to_wstring(static_cast<int>(msg.wParam)) + L"<-" + std::to_wstring(msg.lParam));
  }

  DUI_DECLARE_MESSAGE_MAP()
};

// The entry for any click leads to OnClick, TestWindow's default handling, which the tests show
// closes the window on closebtn. The named entries for btn_apply and closebtn win over it even
// though it is listed first, and the named btn_boot entry wins over the entry for any selection
// change.
DUI_BEGIN_MESSAGE_MAP(MappedWindow, TestWindow)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_ON_CLICK_CTRNAME(L"btn_apply", OnApply)
DUI_ON_CLICK_CTRNAME(L"closebtn", OnCloseButton)
DUI_ON_SELECTCHANGED_CTRNAME(L"btn_boot", OnBoot)
DUI_ON_MSGTYPE(DUI_MSGTYPE_SELECTCHANGED, OnAnySelect)
DUI_ON_MSGTYPE(DUI_MSGTYPE_ITEMSELECT, OnItem)
DUI_END_MESSAGE_MAP()

// A derived map for any click: the base's entry for "btn_apply" still wins.
class DerivedWindow : public MappedWindow {
 public:
  DerivedWindow() : MappedWindow(L"DerivedWindow") {}
  void OnAnyClick(DuiLib::TNotifyUI& msg) { handled.push_back(L"anyclick:" + msg.pSender->GetName()); }

  DUI_DECLARE_MESSAGE_MAP()
};

// The any-click entry here takes clicks that have no named entry, such as btn_other, in place of
// the base map's OnClick; btn_apply still reaches the base's named OnApply.
DUI_BEGIN_MESSAGE_MAP(DerivedWindow, MappedWindow)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnAnyClick)
DUI_END_MESSAGE_MAP()

// Replaces the default click handling.
class OwnClickWindow : public TestWindow {
 public:
  OwnClickWindow() : TestWindow(L"OwnClickWindow", L"XML_FORM") {}
  Texts clicked;
  // Because it records the sender and does nothing else, clicking closebtn leaves the window open.
  void OnClick(DuiLib::TNotifyUI& msg) override { clicked.push_back(msg.pSender->GetName()); }
};

class Notifications : public DuiTest {
 protected:
  void SetUp() override {
    DuiTest::SetUp();
    AddSkin("XML_FORM", Skin(kNotifyingFormSkin));
  }
};

TEST_F(Notifications, ANamedEntryWinsOverTheEntryForAnyControl) {
  MappedWindow window;
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(Inspect::Click(hwnd, L"btn_apply"));
  ASSERT_TRUE(Inspect::Click(hwnd, L"closebtn"));
  EXPECT_EQ(window.handled, (Texts{L"apply:btn_apply", L"closebutton:closebtn"}));
  // DrainPosted runs queued messages, so a close posted by default handling would already have
  // destroyed the window before IsWindow is checked.
  DrainPosted();
  EXPECT_TRUE(IsWindow(hwnd)) << "the mapped closebtn does not reach the default close";
  DestroyWindow(hwnd);
}

TEST_F(Notifications, NamedEntriesWinAlongTheWholeChain) {
  DerivedWindow window;
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(Inspect::Click(hwnd, L"btn_apply"));
  ASSERT_TRUE(Inspect::Click(hwnd, L"btn_other"));
  EXPECT_EQ(window.handled, (Texts{L"apply:btn_apply", L"anyclick:btn_other"}));
  DestroyWindow(hwnd);
}

TEST_F(Notifications, AnOverriddenOnClickReplacesTheDefaultHandling) {
  OwnClickWindow window;
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(Inspect::Click(hwnd, L"closebtn"));
  DrainPosted();
  EXPECT_EQ(window.clicked, Texts{L"closebtn"});
  EXPECT_TRUE(IsWindow(hwnd));
  DestroyWindow(hwnd);
}

TEST_F(Notifications, OptionsOfAGroupExcludeEachOther) {
  MappedWindow window;
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(Inspect::ReadControl(hwnd, L"opt_a")->selected) << "from the skin, without a notification";
  // The selection from the skin raised nothing, so no handler has run yet.
  EXPECT_TRUE(window.handled.empty());

  ASSERT_TRUE(Inspect::Click(hwnd, L"opt_b"));
  // One click produces three notifications, in order: the click, opt_a losing its selection, then
  // opt_b gaining it.
  EXPECT_EQ(window.Seen(), (Texts{L"click:opt_b", L"selectchanged:opt_a", L"selectchanged:opt_b"}));
  EXPECT_FALSE(Inspect::ReadControl(hwnd, L"opt_a")->selected);
  EXPECT_TRUE(Inspect::ReadControl(hwnd, L"opt_b")->selected);

  ASSERT_TRUE(Inspect::Click(hwnd, L"opt_b"));
  EXPECT_TRUE(Inspect::ReadControl(hwnd, L"opt_b")->selected) << "a selected option of a group stays selected";
  // Four entries means the three earlier ones plus this click's, with no selectchanged.
  EXPECT_EQ(window.Seen().size(), 4u) << "a click, no change";
  // Clearing a grouped option through SelectOption is refused.
  EXPECT_FALSE(Inspect::SelectOption(hwnd, L"opt_b", false));
  DestroyWindow(hwnd);
}

TEST_F(Notifications, OptionsWithoutAGroupAndCheckBoxesToggle) {
  MappedWindow window;
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(Inspect::Click(hwnd, L"opt_free"));
  EXPECT_TRUE(Inspect::ReadControl(hwnd, L"opt_free")->selected);
  ASSERT_TRUE(Inspect::SelectOption(hwnd, L"btn_boot"));
  ASSERT_TRUE(Inspect::SelectOption(hwnd, L"btn_boot")) << "already checked: nothing to do";
  ASSERT_TRUE(Inspect::SelectOption(hwnd, L"btn_boot", false));
  // opt_free has no named entry and lands in OnAnySelect; btn_boot goes to OnBoot. The second
  // SelectOption(true) changed nothing, so only two boot entries appear.
  EXPECT_EQ(window.handled, (Texts{L"select:opt_free", L"boot:btn_boot", L"boot:btn_boot"}));

  // Set from code, as a window does at initialisation: a change notifies, the same state does not.
  Inspect::RunOnWindowThread(hwnd, [](DuiLib::CPaintManagerUI& manager) {
    auto* check = dynamic_cast<DuiLib::CCheckBoxUI*>(manager.FindControl(L"btn_boot"));
    check->SetCheck(false);
    check->SetCheck(true);
    check->SetCheck(false, false);
  });
  // Of the three calls, only SetCheck(true) adds an entry. The first keeps the unchecked state,
  // and the last changes the state with its second argument set to false, which raises nothing but
  // still leaves the box unchecked.
  EXPECT_EQ(window.handled.size(), 4u);
  EXPECT_FALSE(Inspect::ReadControl(hwnd, L"btn_boot")->selected);
  DestroyWindow(hwnd);
}

TEST_F(Notifications, SelectingAListItemRaisesItemSelectFromTheList) {
  MappedWindow window;
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(Inspect::ReadControl(hwnd, L"lang_list")->curSel, -1);

  ASSERT_TRUE(Inspect::SelectListItem(hwnd, L"lang_list", 1));
  ASSERT_TRUE(Inspect::SelectListItem(hwnd, L"lang_list", 1));
  ASSERT_TRUE(Inspect::SelectListItem(hwnd, L"lang_list", 0));
  EXPECT_FALSE(Inspect::SelectListItem(hwnd, L"lang_list", 2));
  // Selecting item 1 again raises nothing, and index 2 is out of range and fails, so only two
  // entries appear: item 1 from none, then item 0 from item 1.
  EXPECT_EQ(window.handled, (Texts{L"item:1<--1", L"item:0<-1"}));
  // The itemselect notification is sent by the list itself, not by the item.
  EXPECT_EQ(window.Seen().back(), L"itemselect:lang_list");

  std::wstring selectedCode;
  Inspect::RunOnWindowThread(hwnd, [&](DuiLib::CPaintManagerUI& manager) {
    auto* list = dynamic_cast<DuiLib::CListUI*>(manager.FindControl(L"lang_list"));
    // curSel is 0 here, so the user data is that of English, "en".
    selectedCode = list->GetItemAt(list->GetCurSel())->GetUserData();
    // Clearing the selection notifies as well, with new index -1 and old index 0.
    list->SelectItem(-1);
  });
  EXPECT_EQ(selectedCode, L"en");
  EXPECT_EQ(window.handled.back(), L"item:-1<-0");
  EXPECT_EQ(Inspect::ReadControl(hwnd, L"lang_list")->curSel, -1);
  DestroyWindow(hwnd);
}

TEST_F(Notifications, ItemsAddedFromCodeKeepTheSelectionInStep) {
  MappedWindow window;
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(Inspect::SelectListItem(hwnd, L"lang_list", 1));
  Inspect::RunOnWindowThread(hwnd, [](DuiLib::CPaintManagerUI& manager) {
    auto* list = dynamic_cast<DuiLib::CListUI*>(manager.FindControl(L"lang_list"));
    auto* item = new DuiLib::CListLabelElementUI;
    item->SetText(L"简体中文");
    item->SetUserData(L"zh_CN");
    // Inserting at the front shifts the selected Deutsch from index 1 to index 2.
    list->AddAt(item, 0);
  });
  std::optional<Inspect::ControlState> list = Inspect::ReadControl(hwnd, L"lang_list");
  EXPECT_EQ(list->itemCount, 3);
  EXPECT_EQ(list->curSel, 2) << "Deutsch moved down";
  ASSERT_TRUE(Inspect::SelectListItem(hwnd, L"lang_list", 0));
  // The old index reported is 2, so the list tracked the shift.
  EXPECT_EQ(window.handled.back(), L"item:0<-2");
  DestroyWindow(hwnd);
}

}  // namespace
