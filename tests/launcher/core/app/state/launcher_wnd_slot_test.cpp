// The launcher window as workers reach it: once the UI thread has taken the window away, no
// worker is still inside a call on it, so the window may be destroyed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/app/state/launcher_wnd_slot.h"
#include "kit/gate.h"
#include "kit/wait.h"

namespace GAMELAUNCHER {
namespace {

LauncherWndBase* const kWindow = reinterpret_cast<LauncherWndBase*>(0x1000);

TEST(LauncherWndSlot, TakingTheWindowAwayWaitsForTheWorkerInsideIt) {
  LauncherWndSlot slot;
  slot.Set(kWindow);
  kit::Gate insideWindow;
  std::atomic<bool> taken{false};
  bool takenWhileInside = true;
  std::thread worker([&] {
    slot.Use([&](LauncherWndBase&) {
      insideWindow.Wait();
      takenWhileInside = taken.load();
    });
  });
  ASSERT_TRUE(kit::WaitUntil([&] { return insideWindow.arrivals() == 1; }));
  std::thread ui([&] {
    slot.Set(nullptr);
    taken = true;
  });
  // Time for a Set that does not wait to return while the worker is still inside.
  EXPECT_FALSE(kit::WaitUntil([&] { return taken.load(); }, std::chrono::milliseconds(200)));
  insideWindow.Open();
  worker.join();
  ui.join();
  EXPECT_FALSE(takenWhileInside);
  EXPECT_TRUE(taken);
}

TEST(LauncherWndSlot, NoWindowNoCall) {
  LauncherWndSlot slot;
  bool called = false;
  EXPECT_FALSE(slot.Use([&](LauncherWndBase&) { called = true; }));
  slot.Set(kWindow);
  EXPECT_TRUE(slot.Use([&](LauncherWndBase& window) { called = &window == kWindow; }));
  EXPECT_TRUE(called);
}

}  // namespace
}  // namespace GAMELAUNCHER
