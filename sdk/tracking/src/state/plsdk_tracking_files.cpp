/*
 * Names and places the tracking files. trackingFilePath joins a folder, a prefix and the app id
 * into a ".json" path, with the app id escaped by trackingFileNamePart so any id is safe in a file
 * name. removeTemporariesOf deletes leftover temporary files that sit next to such a path.
 */
#include "sdk/tracking/state/plsdk_tracking_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "sdk/base/utils/plsdk_utils_windows.h"

namespace PelmorSDKPC {
namespace {

bool keptInName(unsigned char c) {
  // Only ASCII letters, digits, '-', '_' and '.' pass through unescaped.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

// name is base + "." + the six letters or digits that mkostemp puts in.
bool isTemporaryOf(const std::string& name, const std::string& base) {
  constexpr std::size_t kSuffix = 6;
  // Example with base "q.json": "q.json.a1B2c3" matches, while "q.json.tmp" fails the length
  // check.
  if (name.size() != base.size() + 1 + kSuffix || name.compare(0, base.size(), base) != 0) return false;
  if (name[base.size()] != '.') return false;
  for (std::size_t i = base.size() + 1; i < name.size(); ++i) {
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

}  // namespace

std::string trackingDataDirectory() {
  const std::string folder = PLSDKUtilsWindows::getSdkDataDirectory();
  // The fallback folder is left to its first writer.
  ::mkdir(folder.c_str(), 0700);
  return folder;
}

std::string trackingFileNamePart(const std::string& appId) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string part;
  for (const char c : appId) {
    const auto byte = static_cast<unsigned char>(c);
    if (keptInName(byte)) {
      part += c;
    } else {
      // Example: "app id" becomes "app%20id". '%' is escaped too, as "%25", so different ids never
      // map to the same name.
      part += '%';
      part += kHex[byte >> 4];
      part += kHex[byte & 0x0F];
    }
  }
  return part;
}

std::string trackingFilePath(const std::string& folder, const std::string& prefix, const std::string& appId) {
  std::string path = folder;
  // An empty folder gives a bare file name, which is relative to the current directory.
  if (!path.empty() && path.back() != '/') path += '/';
  return path + prefix + trackingFileNamePart(appId) + ".json";
}

std::size_t removeTemporariesOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // A path without a slash is looked up in the current directory.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* entries = ::opendir(folder.c_str());
  if (entries == nullptr) return 0;
  std::size_t removed = 0;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string name = entry->d_name;
    // Only successful unlinks are counted; a file that can't be removed is skipped without notice.
    if (isTemporaryOf(name, base) && ::unlink((folder + "/" + name).c_str()) == 0) ++removed;
  }
  ::closedir(entries);
  return removed;
}

}  // namespace PelmorSDKPC
