// What a run killed between two of its steps leaves and no later step removes, cleared at the
// next start once the resume (package_install.h) has finished what the unzip record names:
// - the emptied download folder of the last install ("<version>_<number>" beside the game folder)
//   when the kill fell after ver.ini was written and before the folder was removed. Only a folder
//   whose name starts with the installed version and "_" is looked at, and only an empty one goes:
//   a folder holding a download the next run resumes stays;
// - the temporary files of cut hardConfig.ini and ver.ini rewrites (".hardConfig.ini.XXXXXX",
//   ".ver.ini.XXXXXX"), removed by the INI writer under its own lock.
#pragma once

#include "update/install/install_run.h"

namespace GAMELAUNCHER {

void RemoveKilledRunLeftovers(InstallRun& run);

}  // namespace GAMELAUNCHER
