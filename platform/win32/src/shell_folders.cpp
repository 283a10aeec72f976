/*
 * Answers SHGetFolderPathW for CSIDL_APPDATA alone, from an absolute XDG_CONFIG_HOME or else
 * HOME/.config. Any other folder gives E_INVALIDARG, and an undeterminable location gives E_FAIL.
 */
#include "win32/shell_folders.h"

#include <cstdlib>
#include <string>

#include "internal/utf.h"

namespace {

std::string RoamingAppData() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config == '/') return config;
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.config";
  return std::string();
}

}  // namespace

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
  if (!path || folder != CSIDL_APPDATA) return E_INVALIDARG;
  std::wstring text = win32_impl::FromUtf8(RoamingAppData());
  if (text.empty() || text.size() >= MAX_PATH) return E_FAIL;
  text.copy(path, text.size());
  path[text.size()] = L'\0';
  return S_OK;
}
