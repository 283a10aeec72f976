/*
 * Accepts an id only when it is 1 to 64 ASCII letters, digits, '_' or '-'; dots, slashes, blanks
 * and any other byte reject it.
 */
#include "channels/shared/page_login/page_file_id.h"

#include <cstddef>

namespace GAMELAUNCHER {
namespace {

constexpr std::size_t kMaxIdLength = 64;

}  // namespace

bool IsPageFileId(const std::string& id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  for (char c : id) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                         c == '-';
    if (!allowed) return false;
  }
  return true;
}

}  // namespace GAMELAUNCHER
