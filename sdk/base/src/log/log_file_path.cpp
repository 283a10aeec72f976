/*
 * Builds the log file's path and finds its folder.
 */
#include "log/log_file_path.h"

#include "sdk/base/files/plsdk_paths.h"
#include "sdk/base/settings/plsdk_settings.h"
#include "win32/shell_folders.h"

namespace PelmorSDKPC {
namespace {

std::string baseFolder() {
  char folder[MAX_PATH] = {};
  // A failed call or an empty answer falls back to the fixed relative folder.
  if (SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) == S_OK &&
      folder[0] != '\0') {
    return std::string(folder) + Settings::Log::kLocalDataSubfolder;
  }
  return Settings::Log::kFallbackFolder;
}

}  // namespace

std::string logFilePath(const std::string& filePath) {
  if (isAbsolutePath(filePath)) return filePath;
  std::string base = baseFolder();
  // A separator is added only when missing: base "X/Logs" and "sdk.log" give "X/Logs/sdk.log".
  if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
  return base + filePath;
}

std::string logFileFolder(const std::string& path) {
  // Both separators count, since the path may mix them: "logs\a/b.log" gives "logs\a".
  const auto cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

}  // namespace PelmorSDKPC
