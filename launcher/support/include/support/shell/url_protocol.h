// Registering a URL scheme that starts the launcher.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// Under HKEY_CLASSES_ROOT: the scheme's key with the description (or "web protocol") and an empty
// "URL Protocol"; its "DefaultIcon" (exePath + ",-0") unless one is there; its
// "shell\open\command" ("\"exePath\"  \"%1\"") unless the one there already names exePath; and
// exePath + ".FriendlyAppName" = description in the shell's MuiCache. Nothing for an empty scheme;
// a step that fails is skipped. Texts longer than 511 characters are not written.
void RegisterUrlProtocol(std::wstring scheme, std::wstring description, std::wstring exePath);

}  // namespace GAMELAUNCHER
