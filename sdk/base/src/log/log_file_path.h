// Where the log file goes: an absolute file_path as given, a relative one under the user's local
// application-data folder ("/PLSDK/Logs"), or under "./logs" when that folder is unknown.
#pragma once

#include <string>

namespace PelmorSDKPC {

std::string logFilePath(const std::string& filePath);

// The part before the last '/' or '\'; empty when there is none.
std::string logFileFolder(const std::string& path);

}  // namespace PelmorSDKPC
