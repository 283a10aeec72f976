// The box of a web-login hall whose login failed: "账号登录失败..." under "警告", modal
// over the main window; the caller goes on once it is closed.
#pragma once

namespace GAMELAUNCHER {

class AppServices;

void ShowLoginFailedBox(AppServices& host);

}  // namespace GAMELAUNCHER
