// A window's toolkit part that an owner destroys among the process's exit handlers, after the
// toolkit's own objects of static lifetime went: the process still ends cleanly. The owner is made
// before the toolkit's first window, so the exit handlers reach it last.
#include <gtest/gtest.h>

#include <memory>

#include "UIlib.h"
#include "kit/child_process.h"
#include "kit/plain_window.h"
#include "windows.h"

namespace {

KIT_CHILD_MODE(window_outlives_toolkit_statics) {
  static std::unique_ptr<DuiLib::CPaintManagerUI> kept;
  const HWND window = kit::CreatePlainWindow(WS_POPUP, 0, 0, 100, 100);
  if (!window) return 2;
  kept = std::make_unique<DuiLib::CPaintManagerUI>();
  kept->Init(window);
  return 0;
}

TEST(ToolkitExitOrder, AWindowDestroyedAfterTheToolkitsStaticsWentIsNoError) {
  kit::ChildProcess child = kit::ChildProcess::StartMode("window_outlives_toolkit_statics");
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace
