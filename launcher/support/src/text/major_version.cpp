/*
 * The first dot-separated piece is trimmed and parsed, so "10.2.3" gives 10, and text without a
 * leading number gives 0.
 */
#include "support/text/major_version.h"

#include "support/text/number_parse.h"
#include "support/text/string_split.h"

namespace GAMELAUNCHER {

int ParseMajorVersion(const std::wstring& version) {
  const std::vector<std::wstring> pieces = SplitString(version, L'.');
  return pieces.empty() ? 0 : WideToInt(pieces.front());
}

}  // namespace GAMELAUNCHER
