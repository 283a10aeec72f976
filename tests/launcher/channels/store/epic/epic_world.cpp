#include "epic_world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "UIlib.h"
#include "kit/message_pump.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

EpicWorld::EpicWorld() {
  std::filesystem::create_directories(world.Path("inst/app"));
  DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
  DuiLib::CPaintManagerUI::SetResourcePath(L"" DV_RES_DIR);
  DuiLib::CResourceManager::GetInstance()->LoadResource(L"res.xml");
  DuiLib::CResourceManager::GetInstance()->ResetTextMap();
}

EpicWorld::~EpicWorld() {
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
  // The window quits the thread's loop when it goes; that quit must not end the next test's pump
  // on this thread.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  DuiLib::CPaintManagerUI::Term();
}

void EpicWorld::WriteCustomData(const std::string& content) const {
  world.WriteFile("inst/app/res/data/custom.dat", content);
}

CommonChannelParts EpicWorld::Parts() {
  CommonChannelParts parts;
  parts.host = &app;
  parts.exeDir = Utf8ToWide(world.Path("inst/app") + "/");
  parts.updater.pause = std::chrono::hours(1);
  return parts;
}

EpicLauncherWnd* EpicWorld::OpenWindow(WndConfig config) {
  auto* window = new EpicLauncherWnd(&app, &app);
  EXPECT_TRUE(window->CreateWnd(std::make_shared<WndConfig>(std::move(config))));
  hwnd = window->GetHWND();
  return window;
}

bool EpicWorld::PumpUntilProgramStarts(int count) {
  return kit::PumpUntil([&] { return app.programStarts >= count; });
}

void EpicWorld::PumpFor(std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  kit::PumpUntil([&] { return std::chrono::steady_clock::now() >= end; }, time + std::chrono::seconds(1));
}

}  // namespace GAMELAUNCHER
