/*
 * Answers SHGetFolderPath for a few CSIDL folders by mapping each onto an XDG-style location from
 * the environment. An absolute environment value wins first, then a path under HOME; relative
 * values are ignored. FolderOf picks the rule for each folder, and both entry points copy its
 * answer into the caller's MAX_PATH buffer, wide or UTF-8.
 */
#include "win32/shell_folders.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "internal/kernel/standin_root.h"
#include "internal/text/utf.h"

namespace {

// Only values beginning with '/' count, so an unset, empty or relative variable gives nothing.
std::optional<std::string> AbsoluteSetting(const char* name) {
  const char* value = std::getenv(name);
  if (value && *value == '/') return std::string(value);
  return std::nullopt;
}

std::string Home() { return AbsoluteSetting("HOME").value_or(std::string()); }

std::string InHome(const char* relative) {
  std::string home = Home();
  // Without a usable HOME the result is empty rather than a path relative to the current folder.
  return home.empty() ? std::string() : home + "/" + relative;
}

std::string ConfigFolder() { return AbsoluteSetting("XDG_CONFIG_HOME").value_or(InHome(".config")); }

// XDG_DESKTOP_DIR="$HOME/Desktop" or an absolute path, as xdg-user-dirs writes it.
std::optional<std::string> DesktopOfUserDirs() {
  std::string config = ConfigFolder();
  if (config.empty()) return std::nullopt;
  std::ifstream in(config + "/user-dirs.dirs");
  const std::string prefix = "XDG_DESKTOP_DIR=\"";
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, prefix.size(), prefix) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    // substr(5) keeps the slash, so "$HOME/Desktop" with HOME=/home/u gives /home/u/Desktop. With
    // no HOME the line falls through and, not being absolute, is skipped.
    if (value.compare(0, 6, "$HOME/") == 0 && !Home().empty()) return Home() + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return std::nullopt;
}

std::string Desktop() {
  if (auto given = AbsoluteSetting("XDG_DESKTOP_DIR")) return *given;
  if (auto listed = DesktopOfUserDirs()) return *listed;
  return InHome("Desktop");
}

// Empty when the folder is not served or cannot be told.
std::optional<std::string> FolderOf(int folder) {
  switch (folder) {
    case CSIDL_APPDATA:
      return ConfigFolder();
    case CSIDL_LOCAL_APPDATA:
      return AbsoluteSetting("XDG_DATA_HOME").value_or(InHome(".local/share"));
    case CSIDL_COMMON_APPDATA:
      return AbsoluteSetting("DV_WIN32_COMMON_APPDATA").value_or(win32_standin::StandInRoot() + "/ProgramData");
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
      return Desktop();
    // Unknown folders give no value, which callers report as E_INVALIDARG. Known folders whose
    // location came out empty get E_FAIL instead.
    default:
      return std::nullopt;
  }
}

}  // namespace

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
  auto found = FolderOf(folder);
  if (!path || !found) return E_INVALIDARG;
  std::wstring text = win32_impl::FromUtf8(*found);
  // The length check leaves room for the terminator in a buffer of MAX_PATH wide characters.
  if (text.empty() || text.size() >= MAX_PATH) return E_FAIL;
  text.copy(path, text.size());
  path[text.size()] = L'\0';
  return S_OK;
}

HRESULT SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, LPSTR path) {
  auto found = FolderOf(folder);
  if (!path || !found) return E_INVALIDARG;
  // The limit here counts UTF-8 bytes, so a path with non-ASCII characters can be refused here yet
  // fit in the wide version.
  if (found->empty() || found->size() >= MAX_PATH) return E_FAIL;
  found->copy(path, found->size());
  path[found->size()] = '\0';
  return S_OK;
}
