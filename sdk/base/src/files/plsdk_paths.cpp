/*
 * Tells absolute paths from relative ones, in both Windows and POSIX forms.
 */
#include "sdk/base/files/plsdk_paths.h"

namespace PelmorSDKPC {
namespace {

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// "C:\x", "c:/x", "\\server\share" and "/x" count as absolute; "C:x", "x/y" and "" do not.
bool isAbsolutePath(const std::string& path) {
  if (path.size() >= 3 && isDriveLetter(path[0]) && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) return true;
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return true;
  return !path.empty() && path[0] == '/';
}

}  // namespace PelmorSDKPC
