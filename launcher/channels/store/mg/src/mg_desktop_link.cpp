/*
 * Places the desktop shortcut to the game's execution alias at most once. A DesktopLink of 1 in
 * hardConfig.ini skips everything, and the alias is expanded and checked for existence. The flag
 * is written only after the shell saved the shortcut, so any failure is tried again on the next
 * call.
 */
#include "channels/store/mg/mg_desktop_link.h"

#include "support/log/launcher_log.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kAliasFolder[] = L"%localappdata%\\Microsoft\\WindowsApps";

// Releases the interface when it goes.
template <typename Interface>
struct ComRef {
  Interface* object = nullptr;
  ~ComRef() {
    if (object) object->Release();
  }
};

bool SaveLink(const std::wstring& target, const std::wstring& icon, const std::wstring& linkPath) {
  ComRef<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link.object)))) {
    return false;
  }
  if (FAILED(link.object->SetPath(target.c_str())) || FAILED(link.object->SetWorkingDirectory(kAliasFolder)) ||
      FAILED(link.object->SetIconLocation(icon.c_str(), 0))) {
    return false;
  }
  ComRef<IPersistFile> file;
  if (FAILED(link.object->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.object)))) return false;
  return SUCCEEDED(file.object->Save(linkPath.c_str(), TRUE));
}

}  // namespace

void CreateMgDesktopLink(const std::wstring& workDir, const std::wstring& exeDir, const std::wstring& gameName) {
  const std::wstring ini = workDir + L"hardConfig.ini";
  if (GetPrivateProfileIntW(L"MGData", L"DesktopLink", 0, ini.c_str()) == 1) return;
  // The shortcut is given this unexpanded target; only the existence check uses the expanded one.
  const std::wstring target = std::wstring(kAliasFolder) + L"\\" + gameName + L".exe";
  wchar_t expanded[MAX_PATH] = {};
  // ExpandEnvironmentStringsW returns the needed length including the terminating null, so a value
  // above MAX_PATH means the buffer was too small, and 0 means failure.
  const DWORD length = ExpandEnvironmentStringsW(target.c_str(), expanded, MAX_PATH);
  if (length == 0 || length > MAX_PATH || GetFileAttributesW(expanded) == INVALID_FILE_ATTRIBUTES) {
    WriteLog(L"[microsoft MG channel state] game link file path not exist: %s", target.c_str());
    return;
  }
  wchar_t desktop[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_DESKTOP, nullptr, 0, desktop))) return;
  const std::wstring linkPath = std::wstring(desktop) + L"\\" + gameName + L".lnk";
  // A shortcut path of MAX_PATH characters or more is not saved, and the flag stays unset.
  if (linkPath.size() >= MAX_PATH) return;
  if (SaveLink(target, exeDir + L"res\\img\\icon.ico", linkPath)) {
    WritePrivateProfileStringW(L"MGData", L"DesktopLink", L"1", ini.c_str());
  }
}

}  // namespace GAMELAUNCHER
