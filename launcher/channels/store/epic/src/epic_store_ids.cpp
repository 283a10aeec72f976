/*
 * Reads the two Epic store ids from the init data, and falls back to the build's own ids.
 */
#include "channels/store/epic/epic_store_ids.h"

#include "channels/store/epic/epic_settings.h"
#include "core/base/config/init_data.h"

namespace GAMELAUNCHER {
namespace {

std::string TextOrDefault(const InitData& initData, const char* key, const char* fallback) {
  std::string text = initData.Text(key);
  // Only emptiness is tested, so any empty text takes the fallback.
  return text.empty() ? fallback : text;
}

}  // namespace

EpicStoreIds ReadEpicStoreIds(const InitData& initData) {
  return {TextOrDefault(initData, "epic_catalog_item_id", kDefaultEpicCatalogItemId),
          TextOrDefault(initData, "epic_artifact_id", kDefaultEpicArtifactId)};
}

}  // namespace GAMELAUNCHER
