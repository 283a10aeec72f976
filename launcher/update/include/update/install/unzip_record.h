// The unzip resume record: hardConfig.ini [UnZipDataInfo] in the work folder. It is filled before
// each unzip, cleared after a successful one, and left after a failed or interrupted one, so that
// the next run finishes it (package_install.h).
//
// Keys other programs know:
//   uzipfile        the package being unzipped (full package, merged sub-packages or increment)
//   uzipfloder      the run's download folder, deleted after a resumed unzip
//   uzipdestfloder  the install folder the package goes into
//   vercode         the ver_code to record when a resumed unzip succeeds (never cleared)
// Keys of ours, for the staged unzip that keeps the old game until the new one is complete:
//   uzipmode        "replace": the package replaces the install folder's contents (full package,
//                   sub-packages); anything else, also missing: it is laid over them (increment)
//   uzipstaged      "1" once the staging folder beside the install folder holds the whole package;
//                   only moving it in is left
//   uzipversion     the version text to record as "version" with vercode; a record of an earlier
//                   launcher has none
#pragma once

#include <string>

namespace GAMELAUNCHER {

namespace UnzipKeys {
inline constexpr wchar_t kFile[] = L"uzipfile";
inline constexpr wchar_t kDownloadFolder[] = L"uzipfloder";
inline constexpr wchar_t kDestFolder[] = L"uzipdestfloder";
inline constexpr wchar_t kVerCode[] = L"vercode";
inline constexpr wchar_t kMode[] = L"uzipmode";
inline constexpr wchar_t kStaged[] = L"uzipstaged";
inline constexpr wchar_t kVersion[] = L"uzipversion";
}  // namespace UnzipKeys

inline constexpr wchar_t kReplaceMode[] = L"replace";

// One key's value; "" when missing. settingsPath is hardConfig.ini.
std::wstring ReadUnzipInfo(const std::wstring& settingsPath, const wchar_t* key);
void WriteUnzipInfo(const std::wstring& settingsPath, const wchar_t* key, const std::wstring& value);

}  // namespace GAMELAUNCHER
