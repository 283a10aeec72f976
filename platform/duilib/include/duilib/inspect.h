// Inspecting and driving the toolkit's windows of this process, for tests and end-to-end drivers.
//
// Every function may be called from any thread. The work is done on the window's own thread (a
// message sent to the window), so that thread must be running its message loop, or be the
// caller. A window that is gone, or a control that is missing, gives false or nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "duilib/paint_manager.h"

namespace DuiLib {
namespace Inspect {

// What can be read of a control.
struct ControlState {
  std::wstring className;  // GetClass, such as "ButtonUI"
  std::wstring text;
  std::wstring toolTip;
  std::wstring userData;
  bool visible = false;  // the control's own flag
  bool shown = false;    // visible, and every container above it too
  bool enabled = false;
  RECT pos{0, 0, 0, 0};
  DWORD bkColor = 0;
  std::wstring bkImage;
  std::wstring normalImage;  // buttons
  std::wstring hotImage;
  std::wstring pushedImage;
  bool selected = false;     // options and check boxes
  int curSel = -1;           // tab layouts and lists
  int itemCount = 0;         // containers
  int value = 0;             // progress bars
  std::wstring url;          // web browsers: the location
  bool delayCreate = false;  // web browsers
};

// The toolkit's live windows of this process with the window-class name (compared exactly),
// oldest first.
std::vector<HWND> WindowsOfClass(LPCTSTR className);
// The oldest of them, or null.
HWND FirstWindowOfClass(LPCTSTR className);

// Runs the work on the window's thread with its paint manager; false when the window is not a
// live toolkit window of this process.
bool RunOnWindowThread(HWND hwnd, const std::function<void(CPaintManagerUI& manager)>& work);

std::optional<ControlState> ReadControl(HWND hwnd, LPCTSTR name);

// A user's click: only a control that is shown and enabled, inside enabled containers, can be
// clicked. What it does is the control's Activate.
bool Click(HWND hwnd, LPCTSTR name);
// Replaces the text of an edit that can be clicked.
bool TypeText(HWND hwnd, LPCTSTR editName, LPCTSTR text);
// Clicks the option or check box when its state differs; false when it cannot be clicked, or a
// grouped option would have to be unselected.
bool SelectOption(HWND hwnd, LPCTSTR name, bool selected = true);
// Clicks the list's item at the index.
bool SelectListItem(HWND hwnd, LPCTSTR listName, int index);
// The browser control's document at the address has completed.
bool FireDocumentComplete(HWND hwnd, LPCTSTR browserName, LPCTSTR url);

}  // namespace Inspect
}  // namespace DuiLib
