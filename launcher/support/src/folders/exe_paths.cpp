#include "support/folders/exe_paths.h"

#include "internal/path_separators.h"
#include "support/kept.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// The module path cut at its last separator `levels` times; false when a cut finds none.
bool CutLevels(std::wstring& path, int levels) {
  for (int i = 0; i < levels; ++i) {
    std::size_t slash = path.find_last_of(kPathSeparators);
    if (slash == std::wstring::npos) return false;
    path.resize(slash);
  }
  return true;
}

}  // namespace

std::wstring GetExePath() {
  wchar_t buffer[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::wstring();
  return std::wstring(buffer, length);
}

std::wstring GetExeDir() {
  std::wstring path = GetExePath();
  std::size_t slash = path.find_last_of(kPathSeparators);
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

const wchar_t* GetExeDirCached() {
  static Kept<std::wstring> kept;
  return kept.GetKept(GetExeDir)->c_str();
}

std::wstring GetExeParentDir() {
  std::wstring path = GetExePath();
  if (!CutLevels(path, 2)) return std::wstring();
  return path + L'/';
}

std::wstring GetExeAncestorPath(const std::wstring& sub) {
  std::wstring path = GetExePath();
  if (!CutLevels(path, 3)) return std::wstring();
  return path + L'/' + sub;
}

std::wstring GetExeBaseName() {
  std::wstring path = GetExePath();
  std::size_t slash = path.find_last_of(kPathSeparators);
  std::size_t dot = path.rfind(L'.');
  if (slash == std::wstring::npos || dot == std::wstring::npos || slash >= dot) return std::wstring();
  return path.substr(slash + 1, dot - slash - 1);
}

}  // namespace GAMELAUNCHER
