/*
 * Chooses the root folder for shared state from the environment, and creates named folders under
 * it on demand with owner-only permissions.
 */
#include "internal/kernel/standin_root.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace win32_standin {

std::string StandInRoot() {
  // The root variable wins, then XDG_DATA_HOME with "/dvwin32", then HOME (or /tmp when unset)
  // with "/.local/share/dvwin32"; empty values are skipped.
  if (const char* root = std::getenv(win32_impl::kRootVariable); root && *root) return root;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/dvwin32";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/dvwin32";
}

}  // namespace win32_standin

namespace win32_impl {

std::string StandInFolder(const std::string& relative) {
  namespace fs = std::filesystem;
  fs::path folder = fs::path(win32_standin::StandInRoot()) / relative;
  std::error_code error;
  // Permissions are set only on a folder that was not already a directory; errors are collected in
  // error and the path is returned anyway.
  if (!fs::is_directory(folder, error)) {
    fs::create_directories(folder, error);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  }
  return folder.string();
}

}  // namespace win32_impl
