#include "update/install/run_leftovers.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "native_path.h"
#include "support/text/text_conversion.h"
#include "update/install/version_file.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

// The download folders are named after the reply's versions, and ver.ini holds the same external
// version once the install is complete.
void RemoveEmptyDownloadFolders(const GameConfig& config) {
  const fs::path game = NativePath(Utf8ToWide(config.gameFolder.Get()));
  if (game.empty() || !game.has_filename()) return;
  const std::string prefix = config.gameVersion.Get() + "_";
  std::vector<fs::path> candidates;
  std::error_code error;
  for (fs::directory_iterator it(game.parent_path(), error), end; !error && it != end; it.increment(error)) {
    if (it->path() == game || it->path().filename().string().rfind(prefix, 0) != 0) continue;
    std::error_code statusError;
    if (it->symlink_status(statusError).type() == fs::file_type::directory) candidates.push_back(it->path());
  }
  // rmdir takes only an empty folder, so nothing that lands in one meanwhile is lost.
  for (const fs::path& folder : candidates) ::rmdir(folder.c_str());
}

}  // namespace

void RemoveKilledRunLeftovers(InstallRun& run) {
  RemoveEmptyDownloadFolders(run.Config());
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, run.SettingsPath().c_str());
  RemoveCutVersionFileWrites(run.Config());
}

}  // namespace GAMELAUNCHER
