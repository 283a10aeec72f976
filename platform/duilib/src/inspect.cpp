/*
 * Gives test drivers a user's view of the toolkit's windows: find windows by class name, read a
 * snapshot of a named control, and click, type into or select controls. Every action goes through
 * OnControl. It runs on the window's own thread, looks the control up by name and casts it to the
 * type the action needs. Most actions first check that a user could reach the control, through
 * CanClick. FireDocumentComplete does not check this.
 */
#include "duilib/inspect.h"

#include "duilib/button.h"
#include "duilib/container.h"
#include "duilib/label.h"
#include "duilib/list.h"
#include "duilib/option.h"
#include "duilib/progress.h"
#include "duilib/tab_layout.h"
#include "duilib/web_browser.h"
#include "internal/shown.h"
#include "internal/window_registry.h"

using namespace duilib_impl;

namespace DuiLib {
namespace Inspect {
namespace {

// What a user can click: shown, and enabled together with every container above it.
bool CanClick(const CControlUI* control) {
  // A disabled container blocks its children, so the loop checks enabled on the control and on
  // each ancestor.
  if (!IsShown(control)) return false;
  for (; control; control = control->GetParent()) {
    if (!control->IsEnabled()) return false;
  }
  return true;
}

// Fills the common fields, then the fields of each type the control turns out to be. Fields of the
// other types keep ControlState's defaults. An option also passes the CButtonUI cast, since
// option.cpp calls CButtonUI as its base, so it reports both images and selection.
ControlState StateOf(CControlUI* control) {
  ControlState state;
  state.className = control->GetClass();
  state.text = control->GetText();
  state.toolTip = control->GetToolTip();
  state.userData = control->GetUserData();
  state.visible = control->IsVisible();
  state.shown = IsShown(control);
  state.enabled = control->IsEnabled();
  state.pos = control->GetPos();
  state.bkColor = control->GetBkColor();
  state.bkImage = control->GetBkImage();
  if (auto* button = dynamic_cast<CButtonUI*>(control)) {
    state.normalImage = button->GetNormalImage();
    state.hotImage = button->GetHotImage();
    state.pushedImage = button->GetPushedImage();
  }
  if (auto* option = dynamic_cast<COptionUI*>(control)) state.selected = option->IsSelected();
  if (auto* element = dynamic_cast<CListElementUI*>(control)) state.selected = element->IsSelected();
  if (auto* container = dynamic_cast<CContainerUI*>(control)) state.itemCount = container->GetCount();
  if (auto* tab = dynamic_cast<CTabLayoutUI*>(control)) state.curSel = tab->GetCurSel();
  if (auto* list = dynamic_cast<CListUI*>(control)) state.curSel = list->GetCurSel();
  if (auto* progress = dynamic_cast<CProgressUI*>(control)) state.value = progress->GetValue();
  if (auto* browser = dynamic_cast<CWebBrowserUI*>(control)) {
    state.url = browser->GetLocationURL();
    state.delayCreate = browser->IsDelayCreate();
  }
  return state;
}

// Runs the action on the named control of the window, on the window's thread; false when the
// window or control is missing or the action says so.
template <class Control>
bool OnControl(HWND hwnd, LPCTSTR name, const std::function<bool(Control*)>& action) {
  // A null name is looked up as the empty name.
  std::wstring controlName = name ? name : L"";
  bool done = false;
  // Capturing by reference works because RunDriveTask waits for the work before returning.
  RunOnWindowThread(hwnd, [&](CPaintManagerUI& manager) {
    // A control of another type casts to null, so the action is skipped and done stays false.
    auto* control = dynamic_cast<Control*>(manager.FindControl(controlName.c_str()));
    if (control) done = action(control);
  });
  return done;
}

}  // namespace

// Class names are compared exactly. The result keeps LiveWindows' order, oldest first.
std::vector<HWND> WindowsOfClass(LPCTSTR className) {
  std::wstring wanted = className ? className : L"";
  std::vector<HWND> found;
  for (const LiveWindow& window : LiveWindows()) {
    if (window.className == wanted) found.push_back(window.hwnd);
  }
  return found;
}

HWND FirstWindowOfClass(LPCTSTR className) {
  std::vector<HWND> found = WindowsOfClass(className);
  // The oldest window with the class, or null when there is none.
  return found.empty() ? nullptr : found.front();
}

bool RunOnWindowThread(HWND hwnd, const std::function<void(CPaintManagerUI& manager)>& work) {
  return RunDriveTask(hwnd, work);
}

std::optional<ControlState> ReadControl(HWND hwnd, LPCTSTR name) {
  std::optional<ControlState> state;
  // When the window or control is missing, state stays empty.
  OnControl<CControlUI>(hwnd, name, [&state](CControlUI* control) {
    state = StateOf(control);
    return true;
  });
  return state;
}

bool Click(HWND hwnd, LPCTSTR name) {
  // Activate may end with the window destroyed: nothing is touched after it.
  return OnControl<CControlUI>(hwnd, name,
                               [](CControlUI* control) { return CanClick(control) && control->Activate(); });
}

// Sets the text directly rather than sending keystrokes. A null text types the empty string.
bool TypeText(HWND hwnd, LPCTSTR editName, LPCTSTR text) {
  std::wstring typed = text ? text : L"";
  return OnControl<CEditUI>(hwnd, editName, [&typed](CEditUI* edit) {
    if (!CanClick(edit)) return false;
    edit->SetText(typed.c_str());
    return true;
  });
}

bool SelectOption(HWND hwnd, LPCTSTR name, bool selected) {
  return OnControl<COptionUI>(hwnd, name, [selected](COptionUI* option) {
    if (!CanClick(option)) return false;
    // An option already in the wanted state counts as done without a click.
    if (option->IsSelected() == selected) return true;
    // Activate always selects a grouped option, so clearing one by a click cannot work and is
    // refused.
    if (!selected && !option->GetGroup().empty()) return false;
    return option->Activate();
  });
}

bool SelectListItem(HWND hwnd, LPCTSTR listName, int index) {
  return OnControl<CListUI>(hwnd, listName, [index](CListUI* list) {
    CControlUI* item = list->GetItemAt(index);
    // A null item, such as one past the end, gives false. Activating a list element selects it
    // through its list.
    return item && CanClick(item) && item->Activate();
  });
}

// Needs no visibility or enabled check: the browser is told the document at the address has
// completed.
bool FireDocumentComplete(HWND hwnd, LPCTSTR browserName, LPCTSTR url) {
  std::wstring address = url ? url : L"";
  return OnControl<CWebBrowserUI>(hwnd, browserName, [&address](CWebBrowserUI* browser) {
    browser->CompleteDocument(address.c_str());
    return true;
  });
}

}  // namespace Inspect
}  // namespace DuiLib
