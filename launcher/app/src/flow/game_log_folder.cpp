/*
 * Maps the configured dump folder to a local wide path. A value containing the %USERNAME%/AppData
 * marker is rebased onto appDataBaseDir. Any other value is appended to exeDir.
 */
#include "core/app/flow/game_log_folder.h"

#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kUserAppDataMarker[] = "%USERNAME%/AppData";

}  // namespace

std::wstring GameLogFolder(const std::string& gameDumpDir, const std::wstring& exeDir,
                           const std::wstring& appDataBaseDir) {
  if (gameDumpDir.empty()) return L"";
  const std::size_t marker = gameDumpDir.find(kUserAppDataMarker);
  if (marker == std::string::npos) return exeDir + Utf8ToWide(gameDumpDir);
  // For example, "C:/Users/%USERNAME%/AppData/Local/G/logs" appends "/Local/G/logs" to
  // appDataBaseDir. sizeof counts the terminator, hence the minus one.
  return appDataBaseDir + Utf8ToWide(gameDumpDir.substr(marker + sizeof(kUserAppDataMarker) - 1));
}

}  // namespace GAMELAUNCHER
