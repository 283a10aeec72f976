// A temporary world with an installed game and the folders of one update run:
//   app/                 the work folder (hardConfig.ini)
//   games/dv/game/       the install folder, holding the old game, its ver.ini (1.0, 7) and the
//                        record of an install that put them there
//   games/dv/2.0_9/      the run's download folder
#pragma once

#include <map>
#include <string>

#include "install/recording_run.h"
#include "kit/temp_world.h"
#include "kit/zip_builder.h"

namespace update_test {

using GameFiles = std::map<std::string, std::string>;

// The old game: its files and what the tests expect of it.
const GameFiles& OldGame();
// A complete new game as the full package holds it.
const GameFiles& NewGame();
// An increment package's files: a changed level and a new one.
const GameFiles& Increment();
// The old game with the increment unpacked over it.
GameFiles OldGameWithIncrement();

kit::ZipBuilder ZipOf(const GameFiles& files);
// Every regular file below folder by relative path, ver.ini and the record of installed files left
// out; empty when it is missing.
GameFiles ListGame(const std::string& folder);
std::string ReadVerIni(const std::string& folder, const wchar_t* key);

class InstallWorld {
 public:
  InstallWorld();

  std::string WorkDir() const { return world.Path("app") + "/"; }
  std::string InstallDir() const { return world.Path("games/dv/game") + "/"; }
  std::string DownloadDir() const { return world.Path("games/dv/2.0_9") + "/"; }
  std::wstring WideInstallDir() const;
  std::wstring WideDownloadDir() const;
  // A package file in the download folder.
  std::string Package(const std::string& name, const kit::ZipBuilder& zip) const;
  // Nothing beside the install folder but the download folder: no staging or old folder is left.
  bool OnlyGameAndDownloadFolders() const;

  kit::TempWorld world;
  RecordingRun run;
};

}  // namespace update_test
