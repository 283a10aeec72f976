/*
 * Drives a channel state's launcher window in the test's process: it opens a window that logs its
 * refresh messages and hands it to the state. Settle waits until every refresh posted so far was
 * handled, and Label reads a control's text.
 */
#include "kit/channel_state_world.h"

#include <gtest/gtest.h>

#include "UIlib.h"
#include "core/app/windows/window_messages.h"
#include "kit/message_pump.h"

namespace kit {

// Settle drains the window's start-up refreshes, so a test sees only those its own actions cause.
void ChannelStateWorld::OpenWindow(GAMELAUNCHER::CommonChannelState& state) {
  auto* window = new RefreshLoggingWnd(windowHost, refreshes);
  ASSERT_TRUE(window->CreateWnd(std::make_shared<GAMELAUNCHER::WndConfig>()));
  hwnd = window->GetHWND();
  state.SetLauncherWnd(window);
  Settle();
}

void ChannelStateWorld::Settle() {
  // A marker refresh, handled after everything posted before it; the state never posts its bit.
  constexpr int kMarker = 0x80 | GAMELAUNCHER::kRefreshDesc;
  PostMessageW(hwnd, GAMELAUNCHER::kRefreshMessage, kMarker, 0);
  ASSERT_TRUE(kit::PumpUntil([&] { return !refreshes.empty() && refreshes.back() == kMarker; }));
  refreshes.clear();
}

// A missing control fails the expectation and gives empty text.
std::wstring ChannelStateWorld::Label(const wchar_t* name) {
  std::optional<DuiLib::Inspect::ControlState> state = DuiLib::Inspect::ReadControl(hwnd, name);
  EXPECT_TRUE(state);
  return state ? state->text : L"";
}

}  // namespace kit
