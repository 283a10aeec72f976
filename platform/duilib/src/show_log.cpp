/*
 * Writes readable lines, each prefixed "[ui]", about what a user would see, to a line sink named
 * by DV_DUILIB_SHOW. It reports windows shown or hidden with their visible texts, text changes,
 * controls shown or hidden, and progress percents. Each public function checks the setting first,
 * so with it off no line is built. A control is reported only while its window is visible and its
 * ancestors are shown.
 */
#include "internal/show_log.h"

#include <cstdlib>
#include <string>

#include "duilib/button.h"
#include "duilib/container.h"
#include "duilib/paint_manager.h"
#include "internal/line_sink.h"
#include "internal/shown.h"
#include "internal/utf.h"

namespace duilib_impl {
namespace {

constexpr const char* kSetting = "DV_DUILIB_SHOW";

// Read at each change, so that a test may turn the lines on in its own process.
const char* Destination() {
  const char* value = std::getenv(kSetting);
  // Unset, empty or "0" turns the lines off. Any other value is used as the destination given to
  // AppendLine.
  if (!value || !*value || std::string(value) == "0") return nullptr;
  return value;
}

void Tell(const std::wstring& line) {
  if (const char* destination = Destination()) AppendLine(destination, "[ui] " + WideToUtf8(line));
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// The check is a dynamic_cast, so subclasses of the button count as buttons.
bool IsButton(const DuiLib::CControlUI& control) { return dynamic_cast<const DuiLib::CButtonUI*>(&control); }

// How a control's text looks: buttons in brackets, other texts quoted.
std::wstring Looks(const DuiLib::CControlUI& control) {
  // For example, a button reading OK gives [OK], and a label reading Hello gives "Hello".
  return IsButton(control) ? L"[" + control.GetText() + L"]" : Quoted(control.GetText());
}

std::wstring WindowName(HWND hwnd) {
  wchar_t className[256] = {};
  // The fixed buffers cut longer class names and titles short.
  GetClassNameW(hwnd, className, 256);
  wchar_t title[512] = {};
  GetWindowTextW(hwnd, title, 512);
  return std::wstring(className) + L" " + Quoted(title);
}

// The window the control is seen in; null when it is not seen: no window, a hidden window, or a
// hidden container above the control.
HWND SeenIn(const DuiLib::CControlUI& control) {
  DuiLib::CPaintManagerUI* manager = control.GetManager();
  HWND hwnd = manager ? manager->GetPaintWindow() : nullptr;
  if (!hwnd || !IsWindowVisible(hwnd)) return nullptr;
  // The control's own visibility is left to the callers, which check it before this.
  const DuiLib::CControlUI* parent = control.GetParent();
  return !parent || IsShown(parent) ? hwnd : nullptr;
}

}  // namespace

void AppendShownTexts(const DuiLib::CControlUI& control, std::wstring& line) {
  // A hidden control hides its whole subtree. Texts are appended depth-first, each after a space,
  // for example ' "Name:" [OK] [Cancel]'.
  if (!control.IsVisible()) return;
  if (!control.GetText().empty()) line += L" " + Looks(control);
  if (auto* container = dynamic_cast<const DuiLib::CContainerUI*>(&control)) {
    for (int i = 0; i < container->GetCount(); ++i) AppendShownTexts(*container->GetItemAt(i), line);
  }
}

void TellWindowShown(HWND hwnd, bool shown, const DuiLib::CControlUI* root) {
  if (!Destination()) return;
  // A shown window with texts gives, for example, 'Cls "Title" shown: "Hello" [OK]'. Hidden
  // windows get no texts.
  std::wstring line = WindowName(hwnd) + (shown ? L" shown" : L" hidden");
  if (shown && root) {
    std::wstring texts;
    AppendShownTexts(*root, texts);
    if (!texts.empty()) line += L":" + texts;
  }
  Tell(line);
}

void TellTextChanged(const DuiLib::CControlUI& control) {
  if (!Destination() || !control.IsVisible()) return;
  if (HWND hwnd = SeenIn(control)) Tell(WindowName(hwnd) + L" " + control.GetName() + L": " + Looks(control));
}

void TellControlShown(const DuiLib::CControlUI& control) {
  if (!Destination()) return;
  HWND hwnd = SeenIn(control);
  if (!hwnd) return;
  // Hiding is reported too, but only while the window and ancestors are seen. Texts follow only
  // when the control is visible.
  std::wstring line = WindowName(hwnd) + L" " + control.GetName() + (control.IsVisible() ? L" shown" : L" hidden");
  if (control.IsVisible()) AppendShownTexts(control, line);
  Tell(line);
}

void TellProgress(const DuiLib::CControlUI& control, int percent) {
  if (!Destination() || !control.IsVisible()) return;
  if (HWND hwnd = SeenIn(control)) {
    Tell(WindowName(hwnd) + L" " + control.GetName() + L": " + std::to_wstring(percent) + L"%");
  }
}

}  // namespace duilib_impl
