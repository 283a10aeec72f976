// The game's two identifiers in the Epic store, which the relaunch link names after the namespace:
// init.dat's "epic_catalog_item_id" and "epic_artifact_id", each the build's own when init.dat
// has no text for it or an empty one.
#pragma once

#include <string>

namespace GAMELAUNCHER {

struct EpicStoreIds {
  std::string catalogItemId;
  std::string artifactId;
};

// Read afresh from exeDir + "res/data/init.dat" (exeDir ends with a separator); the build's own
// when the file cannot be read.
EpicStoreIds ReadEpicStoreIds(const std::wstring& exeDir);

}  // namespace GAMELAUNCHER
