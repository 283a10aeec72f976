/*
 * Writes a .lnk file through the shell-link COM object. The link path is folder plus linkName, or
 * is derived from the target's file name, and the target defaults to this executable. FillLink
 * sets each given property and stops at the first failure, and the file is saved only when all
 * succeeded.
 */
#include "support/shell/shortcut_creation.h"

#include <string>

#include "support/folders/exe_paths.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// folder + "/" + the target's file name with "lnk" for its last three characters; "" when the
// target has no separator or too short a name.
std::wstring LinkFileForTarget(const std::wstring& folder, const std::wstring& target) {
  std::size_t separator = target.find_last_of(L"\\/");
  // Example: "C:/G/run.exe" in folder "D:/Desk" gives "D:/Desk/run.lnk"; a bare "run" would become
  // "lnk".
  if (separator == std::wstring::npos || target.size() - separator - 1 < 3) return L"";
  std::wstring name = target.substr(separator + 1);
  return folder + L"/" + name.replace(name.size() - 3, 3, L"lnk");
}

bool FillLink(IShellLinkW* link, const std::wstring& target, const wchar_t* workingFolder, const wchar_t* arguments,
              const wchar_t* iconPath, int hotkey, const wchar_t* description, int showCmd) {
  if (FAILED(link->SetPath(target.c_str()))) return false;
  if (iconPath && FAILED(link->SetIconLocation(iconPath, 0))) return false;
  if (arguments && FAILED(link->SetArguments(arguments))) return false;
  if (workingFolder && FAILED(link->SetWorkingDirectory(workingFolder))) return false;
  // Only the low word is used as the hotkey, and 0 leaves the link without one.
  if (LOWORD(static_cast<DWORD>(hotkey)) != 0 && FAILED(link->SetHotkey(LOWORD(static_cast<DWORD>(hotkey))))) {
    return false;
  }
  if (description && FAILED(link->SetDescription(description))) return false;
  return SUCCEEDED(link->SetShowCmd(showCmd));
}

}  // namespace

bool CreateShortcut(const wchar_t* target, const wchar_t* folder, const wchar_t* linkName, const wchar_t* workingFolder,
                    const wchar_t* arguments, const wchar_t* iconPath, int hotkey, const wchar_t* description,
                    int showCmd) {
  if (!folder) return false;
  std::wstring path = target ? target : GetExePath();
  // linkName is used as given; no .lnk is added to it.
  std::wstring linkFile = linkName ? std::wstring(folder) + L"/" + linkName : LinkFileForTarget(folder, path);
  if (path.empty() || linkFile.empty()) return false;

  // A thread whose COM runs in the other mode keeps it; only a call that succeeded is ended here.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  bool saved = false;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    // Save with TRUE makes the saved file the object's current file.
    saved = FillLink(link, path, workingFolder, arguments, iconPath, hotkey, description, showCmd) &&
            SUCCEEDED(file->Save(linkFile.c_str(), TRUE));
  }
  // Interfaces are released in reverse order of acquisition, each only if obtained.
  if (file) file->Release();
  if (link) link->Release();
  if (SUCCEEDED(com)) CoUninitialize();
  return saved;
}

}  // namespace GAMELAUNCHER
