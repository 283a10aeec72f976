#include "channels/store/epic/epic_store_ids.h"

#include "channels/store/epic/epic_settings.h"
#include "core/base/config/init_data.h"
#include "core/base/json/json_text.h"

namespace GAMELAUNCHER {
namespace {

std::string TextOrDefault(const Json::Value& root, const char* key, const char* fallback) {
  std::string text;
  CopyJsonString(root, key, text);
  return text.empty() ? fallback : text;
}

}  // namespace

EpicStoreIds ReadEpicStoreIds(const std::wstring& exeDir) {
  Json::Value root;
  ReadInitDataObject(exeDir, root);
  return {TextOrDefault(root, "epic_catalog_item_id", kDefaultEpicCatalogItemId),
          TextOrDefault(root, "epic_artifact_id", kDefaultEpicArtifactId)};
}

}  // namespace GAMELAUNCHER
