/*
 * EpicWorld's window opener and message-pumping waits: OpenWindow keeps the new window's HWND in
 * hwnd, and both waits run this thread's messages.
 */
#include "epic_world.h"

#include <gtest/gtest.h>

#include <chrono>

#include "kit/message_pump.h"

namespace GAMELAUNCHER {

EpicLauncherWnd* EpicWorld::OpenWindow(WndConfig config) {
  auto* window = new EpicLauncherWnd(&app);
  EXPECT_TRUE(window->CreateWnd(std::make_shared<WndConfig>(std::move(config))));
  hwnd = window->GetHWND();
  return window;
}

bool EpicWorld::PumpUntilProgramStarts(int count) {
  return kit::PumpUntil([&] { return app.Count("StartProgram") >= count; });
}

void EpicWorld::PumpFor(std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  // The pump's bound is the time plus one second, so the deadline check ends the pumping rather
  // than that bound.
  kit::PumpUntil([&] { return std::chrono::steady_clock::now() >= end; }, time + std::chrono::seconds(1));
}

}  // namespace GAMELAUNCHER
