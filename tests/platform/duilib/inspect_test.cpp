// The inspection and driving functions: which windows they find, what a user could click, and
// what they refuse.
#include <gtest/gtest.h>

#include "duilib_test_support.h"
#include "internal/toolkit_messages.h"

namespace {

using namespace duilib_test;
namespace Inspect = DuiLib::Inspect;

// Checks how Inspect finds toolkit windows by class, and which controls it will read, click, type
// into or select, using one form skin that mixes reachable controls with disabled, hidden,
// nested-in-hidden and nested-in-disabled ones. Each test creates TestWindow objects on the test
// thread, drives them through Inspect by window handle and control name, and destroys them itself.
// The cases expect a click to succeed only for a control that is visible and enabled together with
// the row holding it, and expect calls on a destroyed or null window to fail.
const char* const kFormSkin =
    "<VerticalLayout name=\"root\">"
    "  <Button name=\"btn_go\" height=\"20\"/>"
    "  <Button name=\"btn_off\" height=\"20\" enabled=\"false\"/>"
    "  <Button name=\"btn_hidden\" height=\"20\" visible=\"false\"/>"
    "  <VerticalLayout name=\"hidden_row\" height=\"20\" visible=\"false\">"
    "    <Button name=\"btn_in_hidden\"/>"
    "  </VerticalLayout>"
    "  <VerticalLayout name=\"off_row\" height=\"20\" enabled=\"false\">"
    "    <Button name=\"btn_in_off\"/><Edit name=\"edit_in_off\"/>"
    "  </VerticalLayout>"
    "  <Edit name=\"edit_account\" height=\"20\"/>"
    "  <Label name=\"lab\" height=\"20\"/>"
    "  <CheckBox name=\"chk_hidden\" visible=\"false\"/>"
    "  <List name=\"list\"><ListLabelElement text=\"a\"/><ListLabelElement text=\"b\" visible=\"false\"/></List>"
    "</VerticalLayout>";

// Registers the form skin under XML_FORM, so every TestWindow in these tests can load it by that
// id.
class Inspection : public DuiTest {
 protected:
  void SetUp() override {
    DuiTest::SetUp();
    AddSkin("XML_FORM", Skin(kFormSkin));
  }
};

TEST_F(Inspection, FindsTheLiveToolkitWindowsOfAClassOldestFirst) {
  TestWindow first(L"FindMe", L"XML_FORM");
  TestWindow second(L"FindMe", L"XML_FORM");
  TestWindow other(L"FindMeNot", L"XML_FORM");
  HWND a = first.CreateTopLevel();
  HWND b = second.CreateTopLevel();
  HWND c = other.CreateTopLevel();
  ASSERT_TRUE(a && b && c);
  // The expected order is creation order, a before b; c has another class name and is left out.
  EXPECT_EQ(Inspect::WindowsOfClass(L"FindMe"), (std::vector<HWND>{a, b}));
  EXPECT_TRUE(Inspect::WindowsOfClass(L"findme").empty()) << "the class name compares exactly";

  // Once a is destroyed, b is the first match, so destroyed windows drop out of the search.
  DestroyWindow(a);
  EXPECT_EQ(Inspect::FirstWindowOfClass(L"FindMe"), b);
  DestroyWindow(b);
  DestroyWindow(c);
  EXPECT_EQ(Inspect::FirstWindowOfClass(L"FindMe"), nullptr);
}

TEST_F(Inspection, OnlyLiveToolkitWindowsCanBeDriven) {
  TestWindow window(L"Driven", L"XML_FORM");
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_FALSE(Inspect::ReadControl(hwnd, L"missing"));
  EXPECT_FALSE(Inspect::Click(hwnd, L"missing"));
  DestroyWindow(hwnd);
  // After DestroyWindow the handle is stale, and RunOnWindowThread reports false rather than
  // running the callback.
  EXPECT_FALSE(Inspect::RunOnWindowThread(hwnd, [](DuiLib::CPaintManagerUI&) {}));
  EXPECT_FALSE(Inspect::ReadControl(hwnd, L"btn_go"));
  EXPECT_FALSE(Inspect::RunOnWindowThread(nullptr, [](DuiLib::CPaintManagerUI&) {}));
}

TEST_F(Inspection, OnlyWhatAUserCouldReachCanBeClicked) {
  TestWindow window(L"Reach", L"XML_FORM");
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  struct Case {
    const wchar_t* name;
    bool clickable;
  } cases[] = {
      {L"btn_go", true},      {L"btn_off", false}, {L"btn_hidden", false}, {L"btn_in_hidden", false},
      {L"btn_in_off", false}, {L"lab", true},      {L"chk_hidden", false},
  };
  // Each name in the table is clicked and its result must match the clickable flag; the name is
  // narrowed to a std::string only for the failure message.
  for (const Case& c : cases) {
    EXPECT_EQ(Inspect::Click(hwnd, c.name), c.clickable) << std::string(c.name, c.name + wcslen(c.name));
  }
  // Of the successful clicks, only btn_go's shows up in the window's record; the label's click
  // returns true without a notification the window saw.
  EXPECT_EQ(window.Seen(), std::vector<std::wstring>{L"click:btn_go"}) << "a label takes the click silently";

  // Dereferencing assumes ReadControl still finds a button inside the hidden row. visible is the
  // control's own flag and stays true, while shown is false because its row is hidden.
  Inspect::ControlState inHidden = *Inspect::ReadControl(hwnd, L"btn_in_hidden");
  EXPECT_TRUE(inHidden.visible);
  EXPECT_FALSE(inHidden.shown);
  EXPECT_FALSE(Inspect::SelectOption(hwnd, L"chk_hidden"));
  // Index 1 is item "b", which the skin hides.
  EXPECT_FALSE(Inspect::SelectListItem(hwnd, L"list", 1)) << "a hidden item";
  EXPECT_TRUE(Inspect::SelectListItem(hwnd, L"list", 0));
  DestroyWindow(hwnd);
}

TEST_F(Inspection, TypingGoesIntoEditsThatCanBeReached) {
  TestWindow window(L"Typing", L"XML_FORM");
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(Inspect::TypeText(hwnd, L"edit_account", L"player@example.test"));
  EXPECT_EQ(Inspect::ReadControl(hwnd, L"edit_account")->text, L"player@example.test");
  EXPECT_FALSE(Inspect::TypeText(hwnd, L"lab", L"x")) << "not an edit";
  // The edit sits in the disabled row, so typing is refused and its text stays empty.
  EXPECT_FALSE(Inspect::TypeText(hwnd, L"edit_in_off", L"x"));
  EXPECT_EQ(Inspect::ReadControl(hwnd, L"edit_in_off")->text, L"");
  DestroyWindow(hwnd);
}

TEST_F(Inspection, ADriveMessageFromOutsideIsIgnored) {
  TestWindow window(L"Guarded", L"XML_FORM");
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  // Another process can send any number; the pointer it carries is not one of ours.
  SendMessageW(hwnd, duilib_impl::kDriveMessage, 0x1234, 0);
  // A zero value is ignored as well; the click that follows shows the window still serves real
  // drive requests.
  SendMessageW(hwnd, duilib_impl::kDriveMessage, 0, 0);
  EXPECT_TRUE(Inspect::Click(hwnd, L"btn_go"));
  DestroyWindow(hwnd);
}

}  // namespace
