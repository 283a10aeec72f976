// Skins nobody would write on purpose: nested past what the builder takes, and coordinates at the
// ends of the int range. Neither may bring the process down.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "duilib_test_support.h"

namespace {

using namespace duilib_test;
namespace Inspect = DuiLib::Inspect;

// A label wrapped in levels containers, so that it stands levels + 1 deep.
std::string NestedSkin(int levels) {
  std::string controls;
  // Each level adds "<Container>" and "</Container>", 11 + 12 = 23 characters. So 24 per level
  // plus 32 for the 23-character label covers the whole string without regrowth.
  controls.reserve(static_cast<size_t>(levels) * 24 + 32);
  for (int i = 0; i < levels; ++i) controls += "<Container>";
  controls += "<Label name=\"deepest\"/>";
  for (int i = 0; i < levels; ++i) controls += "</Container>";
  return Skin(controls);
}

// Keeps the last window and its handle, so TearDown can destroy a window that a failed ASSERT left
// open.
class HostileSkins : public DuiTest {
 protected:
  // The window on the skin; null when its skin is refused.
  HWND Open(const std::string& skinXml) {
    // The id is the same each time, so the same file is overwritten and the new window reads the
    // newest skin.
    AddSkin("XML_HOSTILE", skinXml);
    // Assigning here frees the previous TestWindow object; the tests destroy its window before the
    // next Open.
    window = std::make_unique<TestWindow>(L"HostileSkinWindow", L"XML_HOSTILE");
    hwnd = window->CreateTopLevel();
    return hwnd;
  }
  void TearDown() override {
    if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
    DuiTest::TearDown();
  }

  std::unique_ptr<TestWindow> window;
  HWND hwnd = nullptr;
};

// 255 containers put the label 256 deep and must still build, while 256 containers must be
// refused. 100000 levels must also be refused without the process falling over.
TEST_F(HostileSkins, ASkinNestedTooDeepIsRefused) {
  struct Case {
    const char* name;
    int levels;
    bool builds;
  };
  const Case cases[] = {
      {"at the bound", 255, true},
      {"one past the bound", 256, false},
      {"deep enough to overflow a recursive builder", 100000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND made = Open(NestedSkin(c.levels));
    EXPECT_EQ(made != nullptr, c.builds);
    if (made) {
      // Finding the deepest label shows the whole tree was built, not cut off at the bound.
      EXPECT_TRUE(Inspect::ReadControl(made, L"deepest"));
      DestroyWindow(made);
    }
    // Cleared so TearDown does not try to destroy a window that is already gone.
    hwnd = nullptr;
  }
}

TEST_F(HostileSkins, CoordinatesAtTheIntRangeAreHeldToIt) {
  constexpr LONG kMost = 2147483647;
  // 2147483648 on its own is not an int literal, so the least int is written as -2147483647 - 1.
  constexpr LONG kLeast = -2147483647 - 1;
  struct Case {
    const char* name;
    const char* controls;
    RECT probe;
  };
  // The window is Skin's default 400x300. In the column, the second label would start at
  // 2147483647 and end past the int range, so its top and bottom both stay at kMost. A negative
  // inset of -2147483648 would push the right and bottom edges past the range, so they too stay at
  // kMost.
  const Case cases[] = {
      {"a floating pos spanning the range",
       "<Container name=\"root\"><Control name=\"probe\" float=\"true\" pos=\"-2147483648,0,2147483647,10\"/></Container>",
       {kLeast, 0, kMost, 10}},
      {"a floating pos past the far corner",
       "<Container name=\"root\" inset=\"5,5,0,0\"><Container name=\"inner\">"
       "<Control name=\"probe\" float=\"true\" pos=\"2147483647,2147483647,2147483647,2147483647\"/>"
       "</Container></Container>",
       {kMost, kMost, kMost, kMost}},
      {"two heights of the int range in a column",
       "<VerticalLayout name=\"root\"><Label height=\"2147483647\"/><Label name=\"probe\" height=\"2147483647\"/>"
       "</VerticalLayout>",
       {0, kMost, 400, kMost}},
      {"two widths of the int range in a row",
       "<HorizontalLayout name=\"root\"><Label width=\"2147483647\"/><Label name=\"probe\" width=\"2147483647\"/>"
       "</HorizontalLayout>",
       {kMost, 0, kMost, 300}},
      {"an inset below the int range",
       "<Container name=\"root\" inset=\"0,0,-2147483648,-2147483648\"><Label name=\"probe\"/></Container>",
       {0, 0, kMost, kMost}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Open(Skin(c.controls)), nullptr);
    // Reads the laid-out state of the control named probe; the result is empty when no such
    // control exists.
    const std::optional<Inspect::ControlState> probe = Inspect::ReadControl(hwnd, L"probe");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->pos.left, c.probe.left);
    EXPECT_EQ(probe->pos.top, c.probe.top);
    EXPECT_EQ(probe->pos.right, c.probe.right);
    EXPECT_EQ(probe->pos.bottom, c.probe.bottom);
    DestroyWindow(hwnd);
    hwnd = nullptr;
  }
}

}  // namespace
