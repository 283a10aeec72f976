// The game's two identifiers in the Epic store, which the relaunch link names after the namespace:
// init.dat's "epic_catalog_item_id" and "epic_artifact_id", each the build's own when init.dat
// has no text for it or an empty one.
#pragma once

#include <string>

#include "core/base/config/init_data.h"

namespace GAMELAUNCHER {

struct EpicStoreIds {
  std::string catalogItemId;
  std::string artifactId;
};

// From init.dat as the start-up read it; the build's own when it holds no data.
EpicStoreIds ReadEpicStoreIds(const InitData& initData);

}  // namespace GAMELAUNCHER
