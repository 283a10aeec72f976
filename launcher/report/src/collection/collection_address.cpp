/*
 * Returns the given collect URL, or kDefaultCollectUrl when it is empty.
 */
#include "report/collection/collection_address.h"

namespace GAMELAUNCHER {

std::string CollectUrlOrDefault(const std::string& collectUrl) {
  return collectUrl.empty() ? std::string(kDefaultCollectUrl) : collectUrl;
}

}  // namespace GAMELAUNCHER
