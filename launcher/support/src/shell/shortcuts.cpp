#include "support/shell/shortcuts.h"

#include "internal/kept_folder.h"
#include "support/shell/shortcut_creation.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kLinkTextUnits = MAX_PATH;

// The .ico of the same name stands in for a .png icon: shortcuts cannot show a .png.
std::wstring ShortcutIcon(const wchar_t* icon) {
  if (!icon || !PathFileExistsW(icon)) return L"";
  std::wstring path = icon;
  const std::size_t png = path.rfind(L".png");
  if (png == std::wstring::npos) return path;
  std::wstring ico = path;
  ico.replace(png, 4, L".ico");
  return PathFileExistsW(ico.c_str()) ? ico : path;
}

// The shell-link object and its persist-file interface, released together.
class LinkObject {
 public:
  LinkObject() {
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link_)))) {
      link_->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file_));
    }
  }
  ~LinkObject() {
    if (file_) file_->Release();
    if (link_) link_->Release();
  }
  LinkObject(const LinkObject&) = delete;
  LinkObject& operator=(const LinkObject&) = delete;

  // The link when the object exists and the file loaded with the mode; null otherwise.
  IShellLinkW* Load(const std::wstring& path, DWORD mode) {
    return file_ && SUCCEEDED(file_->Load(path.c_str(), mode)) ? link_ : nullptr;
  }
  bool Save(const std::wstring& path) { return SUCCEEDED(file_->Save(path.c_str(), TRUE)); }

 private:
  IShellLinkW* link_ = nullptr;
  IPersistFile* file_ = nullptr;
};

struct LinkTexts {
  std::wstring target;
  std::wstring arguments;
};

bool ReadLink(const std::wstring& lnkPath, LinkTexts& texts) {
  LinkObject object;
  IShellLinkW* link = object.Load(lnkPath, STGM_READ);
  if (!link) return false;
  wchar_t target[kLinkTextUnits] = {};
  wchar_t arguments[kLinkTextUnits] = {};
  // A link without a path or arguments reads as empty texts.
  link->GetPath(target, kLinkTextUnits, nullptr, SLGP_RAWPATH);
  link->GetArguments(arguments, kLinkTextUnits);
  texts.target = target;
  texts.arguments = arguments;
  return true;
}

}  // namespace

bool CreateDesktopShortcut(const wchar_t* target, const wchar_t* arguments, const wchar_t* name, const wchar_t* icon) {
  if (!target || !name) return false;
  // Without a desktop folder the link would land in the file-system root.
  const std::wstring desktop = ShellFolderPath(CSIDL_DESKTOPDIRECTORY);
  if (desktop.empty()) return false;
  const std::wstring linkName = std::wstring(name) + L".lnk";
  const std::wstring iconPath = ShortcutIcon(icon);
  const std::wstring targetText = target;
  const std::size_t separator = targetText.find_last_of(L"\\/");
  const std::wstring workDir = separator == std::wstring::npos ? targetText : targetText.substr(0, separator);
  return CreateShortcut(target, desktop.c_str(), linkName.c_str(), workDir.c_str(), arguments, iconPath.c_str(), 0, L"",
                        SW_SHOW);
}

bool SetShortcutIcon(const std::wstring& lnkPath, const std::wstring& iconPath) {
  if (lnkPath.empty() || iconPath.empty()) return false;
  LinkObject object;
  IShellLinkW* link = object.Load(lnkPath, STGM_READWRITE);
  return link && SUCCEEDED(link->SetIconLocation(iconPath.c_str(), 0)) && object.Save(lnkPath);
}

std::wstring GetShortcutTarget(std::wstring lnkPath) {
  LinkTexts texts;
  return ReadLink(lnkPath, texts) ? texts.target : L"";
}

std::wstring GetShortcutArguments(std::wstring lnkPath) {
  LinkTexts texts;
  return ReadLink(lnkPath, texts) ? texts.arguments : L"";
}

std::wstring GetShortcutCommandLine(std::wstring lnkPath) {
  LinkTexts texts;
  return ReadLink(lnkPath, texts) ? texts.target + L" " + texts.arguments : L"";
}

}  // namespace GAMELAUNCHER
