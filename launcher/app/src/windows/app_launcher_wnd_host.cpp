/*
 * Supplies the application object as the host for launcher windows created without one.
 */
#include <utility>

#include "core/app/app/launcher_app.h"
#include "core/app/windows/launcher_wnd_host.h"

namespace GAMELAUNCHER {

LauncherWndHost& AppLauncherWndHost() { return LauncherApp::GetInstance(); }

}  // namespace GAMELAUNCHER
