/*
 * Small string helpers: a loose URL check, a random number in an inclusive range, a bounded copy
 * into a buffer, and bytes-to-string.
 */
#include "support/text/small_string_helpers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace GAMELAUNCHER {

bool LooksLikeUrl(const std::string& text) {
  return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0 || text.find('.') != std::string::npos;
}

int RandomInRange(int low, int high) {
  if (high < low) return low;
  // The span is computed in long long, so low = INT_MIN, high = INT_MAX gives 2^32 without
  // overflow.
  long long span = static_cast<long long>(high) - low + 1;
  return static_cast<int>(low + std::rand() % span);
}

// At most max bytes are copied with no NUL added, and true means the whole text fit.
bool CopyToBuffer(const std::string& text, unsigned max, char* out, unsigned* copied) {
  if (!out || !copied) return false;
  std::size_t count = std::min<std::size_t>(max, text.size());
  std::memcpy(out, text.data(), count);
  *copied = static_cast<unsigned>(count);
  return count == text.size();
}

std::string BytesToString(const char* data, int length) {
  if (!data || length <= 0) return std::string();
  return std::string(data, static_cast<std::size_t>(length));
}

}  // namespace GAMELAUNCHER
