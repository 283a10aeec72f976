#include "core/base/language/language_reload_message.h"

namespace GAMELAUNCHER {

// Returns the system-wide registered window message that announces a language reload.
UINT LanguageReloadMessage() { return RegisterWindowMessageW(L"{D17D208B-25FD-412C-8071-688123433333}"); }

}  // namespace GAMELAUNCHER
