// Shortcut files on the desktop, and reading and changing existing ones.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// Writes name + ".lnk" in the user's desktop folder with CreateShortcut: the target, its folder
// (the text before its last separator, the whole target without one) as working folder, the
// arguments, no hotkey, no description and SW_SHOW. The icon is the .ico beside an existing icon
// path that contains ".png" when that .ico exists, else the icon path when it exists, else none.
// False when target or name is null, the desktop folder is unknown, or the link is not written.
bool CreateDesktopShortcut(const wchar_t* target, const wchar_t* arguments, const wchar_t* name, const wchar_t* icon);

// The functions below expect COM to be initialised on the calling thread.

// Sets the link's icon (index 0) and saves it; false when a text is empty or the link cannot be
// loaded for reading and writing, changed or saved.
bool SetShortcutIcon(const std::wstring& lnkPath, const std::wstring& iconPath);
// The link's raw target path (up to 259 characters); "" when the link cannot be loaded.
std::wstring GetShortcutTarget(std::wstring lnkPath);
// The link's arguments (up to 259 characters); "" when the link cannot be loaded.
std::wstring GetShortcutArguments(std::wstring lnkPath);
// Target + " " + arguments; "" when the link cannot be loaded.
std::wstring GetShortcutCommandLine(std::wstring lnkPath);

}  // namespace GAMELAUNCHER
