/*
 * Reads and writes ver.ini in the game folder, an INI file with version and ver_code keys under
 * [General]; WriteVersionFile stores each value only when it is non-empty, ReadVersionText returns
 * the stored version trimmed, and ReloadVersion copies both into GameConfig when the file exists.
 */
#include "update/install/version_file.h"

#include <vector>

#include "support/files/file_existence.h"
#include "support/text/string_trim.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kVersionSection[] = L"General";
constexpr wchar_t kVersionKey[] = L"version";
constexpr wchar_t kVerCodeKey[] = L"ver_code";
constexpr DWORD kValueChars = 260;

// The file name is appended with no separator, so the file lands inside the game folder only when
// gameFolder already ends in one.
std::wstring VersionFilePath(const GameConfig& config) { return Utf8ToWide(config.gameFolder.Get()) + L"ver.ini"; }

}  // namespace

void WriteVersionFile(const GameConfig& config, const std::string& version, const std::string& verCode) {
  const std::wstring path = VersionFilePath(config);
  // An empty argument leaves the stored key as it is rather than clearing it.
  if (!version.empty())
    WritePrivateProfileStringW(kVersionSection, kVersionKey, Utf8ToWide(version).c_str(), path.c_str());
  if (!verCode.empty())
    WritePrivateProfileStringW(kVersionSection, kVerCodeKey, Utf8ToWide(verCode).c_str(), path.c_str());
}

void RemoveCutVersionFileWrites(const GameConfig& config) {
  // The INI writer's flush form: it removes them under the lock every writer of the file takes.
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, VersionFilePath(config).c_str());
}

std::string ReadVersionText(const GameConfig& config) {
  std::vector<wchar_t> buffer(kValueChars, L'\0');
  // A value longer than the fixed buffer comes back cut to fit it, unlike ReadUnzipInfo, which
  // grows its buffer until the whole value fits.
  const DWORD length = GetPrivateProfileStringW(kVersionSection, kVersionKey, L"", buffer.data(), kValueChars,
                                                VersionFilePath(config).c_str());
  std::string version = WideToUtf8(std::wstring(buffer.data(), length));
  TrimLeft(version);
  TrimRight(version);
  return version;
}

void ReloadVersion(GameConfig& config) {
  const std::wstring path = VersionFilePath(config);
  if (!FileExists(path)) return;
  config.gameVersion.Set(ReadVersionText(config));
  // A missing or non-numeric ver_code reads as 0.
  config.verCode = static_cast<int32_t>(GetPrivateProfileIntW(kVersionSection, kVerCodeKey, 0, path.c_str()));
}

}  // namespace GAMELAUNCHER
