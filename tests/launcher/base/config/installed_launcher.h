// A launcher installed in a temporary world: its folder, its executable's path and a work folder
// of the test's choosing, ready for LoadGameConfig. The drive table holds one drive, C:, whose
// folder /usr holds the system folder.
#pragma once

#include <filesystem>
#include <string>

#include "core/base/config/game_config_loader.h"
#include "kit/init_data.h"
#include "kit/temp_world.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

class InstalledLauncher {
 public:
  // Folders relative to the world's root, without a trailing separator.
  explicit InstalledLauncher(const std::string& exeFolder = "Games/dvgame_X/launcher",
                             const std::string& workFolder = "Games/dvgame_X/launcher")
      : exeDir(Folder(exeFolder)), workDir(Folder(workFolder)) {
    world.SetEnv("DV_WIN32_DRIVES", "C:=/usr");
  }

  // The folder, created, with a trailing separator.
  std::string Folder(const std::string& relative) const {
    std::filesystem::create_directories(world.Path(relative));
    return world.Path(relative) + "/";
  }

  void WriteInitData(const std::string& json) const { kit::WriteInitData(exeDir, json); }

  LoadPaths Paths() const {
    const std::wstring work = Utf8ToWide(workDir);
    return LoadPaths{Utf8ToWide(exeDir), Utf8ToWide(exeDir + "dvLauncher"),
                     [work](const std::string&) { return work; }};
  }

  bool Load(GameConfig& config, ReportContextTexts& context, const std::string& language = "en") const {
    return LoadGameConfig(InitData::Read(Utf8ToWide(exeDir)), L"X", language, Paths(), config, context);
  }

  kit::TempWorld world;
  const std::string exeDir;   // ends with '/'
  const std::string workDir;  // ends with '/'
};

}  // namespace GAMELAUNCHER
