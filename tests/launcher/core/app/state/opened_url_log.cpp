/*
 * Points the shell's URL handler, through an environment variable, at a script that appends each
 * URL to a file, then reads that file back or polls it.
 */
#include "state/opened_url_log.h"

#include <sys/stat.h>

#include "kit/wait.h"

namespace GAMELAUNCHER {

OpenedUrlLog::OpenedUrlLog(kit::TempWorld& world) : path_(world.Path("opened")) {
  const std::string handler = world.WriteFile("open-url.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + path_ + "'\n");
  // Made executable so the handler can be run as a program.
  chmod(handler.c_str(), 0755);
  world.SetEnv("DV_WIN32_URL_HANDLER", handler);
}

std::string OpenedUrlLog::Text() const { return kit::ReadFile(path_); }

bool OpenedUrlLog::WaitFor(const std::string& url) const {
  return kit::WaitUntil([&] { return Text().find(url) != std::string::npos; });
}

}  // namespace GAMELAUNCHER
