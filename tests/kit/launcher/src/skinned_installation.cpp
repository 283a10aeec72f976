/*
 * Prepares a DuiLib skin environment for launcher window tests. It creates a fake install folder
 * inst/app under the temp world, loads file resources from DV_RES_DIR, and resets the text map.
 * PartsFor builds channel parts pointing at that folder. The destructor closes any window and
 * terminates the paint manager.
 */
#include "kit/skinned_installation.h"

#include <chrono>
#include <filesystem>

#include "UIlib.h"
#include "support/text/text_conversion.h"

namespace kit {

SkinnedInstallation::SkinnedInstallation() {
  std::filesystem::create_directories(world.Path("inst/app"));
  // The trailing slash is kept so file names can be appended directly to exeDir_.
  exeDir_ = world.Path("inst/app") + "/";
  DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
  DuiLib::CPaintManagerUI::SetResourcePath(L"" DV_RES_DIR);
  DuiLib::CResourceManager::GetInstance()->LoadResource(L"res.xml");
  DuiLib::CResourceManager::GetInstance()->ResetTextMap();
}

SkinnedInstallation::~SkinnedInstallation() {
  CloseWindow();
  DuiLib::CPaintManagerUI::Term();
}

void SkinnedInstallation::CloseWindow() {
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
  // The launcher window quits the thread's loop when it goes; that quit must not end the next
  // test's pump on this thread.
  MSG msg;
  // Every pending message is removed, including the quit posted when the window was destroyed.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

void SkinnedInstallation::WriteCustomData(const std::string& content) const {
  world.WriteFile("inst/app/res/data/custom.dat", content);
}

GAMELAUNCHER::CommonChannelParts SkinnedInstallation::PartsFor(GAMELAUNCHER::ChannelHost* host) const {
  GAMELAUNCHER::CommonChannelParts parts;
  parts.host = host;
  parts.exeDir = GAMELAUNCHER::Utf8ToWide(exeDir_);
  // The updater pause is set to an hour, far longer than a test runs.
  parts.updater.pause = std::chrono::hours(1);
  return parts;
}

}  // namespace kit
