// The toolkit's live windows of this process, and the work that drivers hand to a window's thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "duilib/paint_manager.h"

namespace duilib_impl {

struct LiveWindow {
  HWND hwnd = nullptr;
  DuiLib::CPaintManagerUI* manager = nullptr;
  DWORD threadId = 0;
  std::wstring className;
};

void AddLiveWindow(const LiveWindow& window);
void RemoveLiveWindow(const DuiLib::CPaintManagerUI* manager);
// Oldest first.
std::vector<LiveWindow> LiveWindows();
bool IsLiveWindow(HWND hwnd);

// Work sent to a window's thread with kDriveMessage.
struct DriveTask {
  const std::function<void(DuiLib::CPaintManagerUI&)>* work = nullptr;
  bool ran = false;
};

// Sends the work to the window's thread and waits; false when the window is gone.
bool RunDriveTask(HWND hwnd, const std::function<void(DuiLib::CPaintManagerUI&)>& work);
// On the window's thread, for kDriveMessage: runs the task when wParam is one this process is
// waiting for, and ignores anything else.
void HandleDriveMessage(WPARAM wParam, DuiLib::CPaintManagerUI& manager);

}  // namespace duilib_impl
