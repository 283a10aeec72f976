/*
 * Picks "GB" for sizes of at least 1 GB, and otherwise rescales to MB, e.g. 0.5 becomes 512 "MB".
 */
#include "support/text/size_unit_text.h"

namespace GAMELAUNCHER {

std::wstring& SizeUnitText(std::wstring* out, float* sizeGb) {
  if (*sizeGb >= 1.0f) {
    *out = L"GB";
  } else {
    *out = L"MB";
    *sizeGb *= 1024.0f;
  }
  return *out;
}

}  // namespace GAMELAUNCHER
