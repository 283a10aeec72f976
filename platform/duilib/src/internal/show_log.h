// What a person would see of the toolkit's windows, told as text lines when DV_DUILIB_SHOW asks
// for it: "1" sends the lines to standard error, any other text names a file they are appended to;
// unset, "" or "0" tells nothing. One line per change, each written whole with one write, so the
// lines of several threads and processes sharing the file do not mix.
//
// Only what is visible is told: a change in a hidden window, or of a control hidden in it, is not;
// a window that appears is told with the texts and buttons it shows. Telling never changes what
// the toolkit does.
#pragma once

#include <string>

#include "duilib/control.h"

namespace duilib_impl {

// Appends the texts the control's tree shows, in document order, each after a blank: buttons in
// brackets, other texts quoted.
void AppendShownTexts(const DuiLib::CControlUI& control, std::wstring& line);
// The window was shown or hidden (WM_SHOWWINDOW); root is its control tree, or null.
void TellWindowShown(HWND hwnd, bool shown, const DuiLib::CControlUI* root);
// The control's text changed.
void TellTextChanged(const DuiLib::CControlUI& control);
// The control itself was shown or hidden.
void TellControlShown(const DuiLib::CControlUI& control);
// A progress bar, or a bar drawn by its width, now stands at the percent.
void TellProgress(const DuiLib::CControlUI& control, int percent);

}  // namespace duilib_impl
