#include "state/channel_state_world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "UIlib.h"
#include "core/app/windows/window_messages.h"
#include "kit/message_pump.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

ChannelStateWorld::ChannelStateWorld() {
  std::filesystem::create_directories(world.Path("inst/app"));
  exeDir_ = world.Path("inst/app") + "/";
  DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
  DuiLib::CPaintManagerUI::SetResourcePath(L"" DV_RES_DIR);
  DuiLib::CResourceManager::GetInstance()->LoadResource(L"res.xml");
  DuiLib::CResourceManager::GetInstance()->ResetTextMap();
}

ChannelStateWorld::~ChannelStateWorld() {
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
  // The launcher window quits the thread's loop when it goes; that quit must not end the next
  // test's pump on this thread.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  DuiLib::CPaintManagerUI::Term();
}

void ChannelStateWorld::WriteCustomData(const std::string& content) const {
  world.WriteFile("inst/app/res/data/custom.dat", content);
}

CommonChannelParts ChannelStateWorld::Parts() {
  CommonChannelParts parts;
  parts.host = &host;
  parts.exeDir = Utf8ToWide(exeDir_);
  parts.updater.pause = std::chrono::hours(1);
  return parts;
}

void ChannelStateWorld::OpenWindow(CommonChannelState& state) {
  auto* window = new RefreshLoggingWnd(windowHost, refreshes);
  ASSERT_TRUE(window->CreateWnd(std::make_shared<WndConfig>()));
  hwnd = window->GetHWND();
  state.SetLauncherWnd(window);
  Settle();
}

void ChannelStateWorld::Settle() {
  // A marker refresh, handled after everything posted before it; the state never posts its bit.
  constexpr int kMarker = 0x80 | kRefreshDesc;
  PostMessageW(hwnd, kRefreshMessage, kMarker, 0);
  ASSERT_TRUE(kit::PumpUntil([&] { return !refreshes.empty() && refreshes.back() == kMarker; }));
  refreshes.clear();
}

std::wstring ChannelStateWorld::Label(const wchar_t* name) {
  std::optional<DuiLib::Inspect::ControlState> state = DuiLib::Inspect::ReadControl(hwnd, name);
  EXPECT_TRUE(state);
  return state ? state->text : L"";
}

}  // namespace GAMELAUNCHER
