// The window class of the folder dialog, whose messages point at texts and item lists.
#pragma once

namespace win32_impl {

constexpr const wchar_t* kBrowseDialogClass = L"DvBrowseForFolder";

}  // namespace win32_impl
