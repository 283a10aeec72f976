#include "support/folders/app_data_folders.h"

#include "internal/kept_folder.h"
#include "support/files/file_existence.h"
#include "support/files/path_text.h"
#include "windows.h"

namespace GAMELAUNCHER {

void GetAppDataParentDir(std::wstring& out) {
  const std::wstring roaming = ShellFolderPath(CSIDL_APPDATA);
  const std::size_t separator = roaming.find_last_of(L"\\/");
  out = separator == std::wstring::npos ? std::wstring() : roaming.substr(0, separator + 1);
}

void GetGameLocalLowDir(std::wstring& out) {
  std::wstring base;
  for (int folder : {CSIDL_LOCAL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_APPDATA}) {
    base = ShellFolderPath(folder);
    if (!base.empty()) break;
  }
  const std::wstring candidate = GetParentDirectory(base) + L"LocalLow/Dravon/RVN_PC/";
  if (DirectoryExists(candidate)) out = candidate;
}

}  // namespace GAMELAUNCHER
