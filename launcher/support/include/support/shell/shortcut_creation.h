// Writing a shell link (shortcut file) through the shell-link object.
#pragma once

namespace GAMELAUNCHER {

// Writes a link to target (null: the running executable). The link file is folder + separator +
// linkName, or without a link name folder + separator + the target's file name with its last three
// characters replaced by "lnk" (launcher.exe gives launcher.lnk). Icon (index 0), arguments,
// working folder and description are set when not null, the hotkey when its low 16 bits are not
// zero, the show command always. COM is initialised and ended on the calling thread within the
// call. False when folder is null, the target has no separator or fewer than three characters
// after it, or any step fails.
bool CreateShortcut(const wchar_t* target, const wchar_t* folder, const wchar_t* linkName, const wchar_t* workingFolder,
                    const wchar_t* arguments, const wchar_t* iconPath, int hotkey, const wchar_t* description,
                    int showCmd);

}  // namespace GAMELAUNCHER
