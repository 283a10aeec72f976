/*
 * Checks that a path holds only ASCII letters, digits, both slashes, colon, blank, parentheses and
 * underscore.
 */
#include "channels/shared/hall_settings/plain_game_path.h"

namespace GAMELAUNCHER {
namespace {

bool IsPlainPathChar(wchar_t c) {
  if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')) return true;
  // Both separators: the system's paths use the slash.
  switch (c) {
    case L':':
    case L'\\':
    case L'/':
    case L' ':
    case L'(':
    case L')':
    case L'_':
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IsPlainGamePath(const std::wstring& path) {
  // An empty path meets no other character and so counts as plain.
  for (wchar_t c : path) {
    if (!IsPlainPathChar(c)) return false;
  }
  return true;
}

}  // namespace GAMELAUNCHER
