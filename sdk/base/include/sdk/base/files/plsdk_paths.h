// What the SDK takes for an absolute path, wherever the path comes from (the configuration file's
// path, the log file's path).
#pragma once

#include <string>

namespace PelmorSDKPC {

// A drive path ("C:\..." or "C:/..."), a UNC path ("\\server\..."), or, here, a path from the
// root ("/...").
bool isAbsolutePath(const std::string& path);

}  // namespace PelmorSDKPC
