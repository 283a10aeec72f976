/*
 * Reads and writes entries in the GameInfo section of hardConfig.ini through the Windows
 * profile-string API. A read from a missing file gives no value, while a write is made without
 * checking.
 */
#include "core/app/settings/hard_config.h"

#include <vector>

#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kSection[] = L"GameInfo";
constexpr DWORD kValueChars = 1024;

}  // namespace

// workDir must already end in a separator, because the file name is appended to it directly.
std::wstring HardConfigPath(const std::wstring& workDir) { return workDir + L"hardConfig.ini"; }

bool HardConfigExists(const std::wstring& file) { return PathFileExistsW(file.c_str()) != FALSE; }

std::optional<std::wstring> ReadGameInfo(const std::wstring& file, const wchar_t* key) {
  if (!HardConfigExists(file)) return std::nullopt;
  std::vector<wchar_t> buffer(kValueChars, L'\0');
  const DWORD length = GetPrivateProfileStringW(kSection, key, L"", buffer.data(), kValueChars, file.c_str());
  // The length excludes the terminator, so a missing key gives an empty string and a longer value
  // is cut at 1023 characters.
  return std::wstring(buffer.data(), length);
}

void WriteGameInfo(const std::wstring& file, const wchar_t* key, const std::wstring& value) {
  WritePrivateProfileStringW(kSection, key, value.c_str(), file.c_str());
}

}  // namespace GAMELAUNCHER
