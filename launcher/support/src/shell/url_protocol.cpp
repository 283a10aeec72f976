/*
 * Registers a URL scheme under HKEY_CLASSES_ROOT in four independent steps, each skipped when its
 * key cannot be created or opened: the description and "URL Protocol" marker, a default icon, the
 * open command, and the shell's friendly-name cache.
 */
#include "support/shell/url_protocol.h"

#include "support/system/registry_values.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kReadChars = 1024 / 2;

class ClassesKey {
 public:
  explicit ClassesKey(const std::wstring& name) {
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key_, nullptr) != ERROR_SUCCESS) {
      key_ = nullptr;
    }
  }
  ~ClassesKey() {
    if (key_) RegCloseKey(key_);
  }
  ClassesKey(const ClassesKey&) = delete;
  ClassesKey& operator=(const ClassesKey&) = delete;

  explicit operator bool() const { return key_ != nullptr; }
  // The default value, or nothing when it cannot be read.
  bool ReadDefault(std::wstring& out) const {
    wchar_t buffer[kReadChars] = {};
    // Room is kept for a terminator; a missing or larger value reads as failure.
    DWORD bytes = sizeof buffer - sizeof(wchar_t);
    if (RegQueryValueExW(key_, L"", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &bytes) != ERROR_SUCCESS) {
      return false;
    }
    out = buffer;
    return true;
  }
  void Write(const wchar_t* name, const std::wstring& text) const { RegSetSzValue(key_, name, text.c_str()); }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

void RegisterUrlProtocol(std::wstring scheme, std::wstring description, std::wstring exePath) {
  if (scheme.empty()) return;
  if (ClassesKey key(scheme); key) {
    key.Write(L"", description.empty() ? L"web protocol" : description);
    key.Write(L"URL Protocol", L"");
  }
  if (ClassesKey icon(scheme + L"\\DefaultIcon"); icon) {
    std::wstring current;
    // An existing icon is kept, wherever it points.
    if (!icon.ReadDefault(current)) icon.Write(L"", exePath + L",-0");
  }
  if (ClassesKey command(scheme + L"\\shell\\open\\command"); command) {
    std::wstring current;
    // Example: a command already containing the exe path anywhere is left as is; otherwise the new
    // one passes the URL as the shell's %1.
    if (!command.ReadDefault(current) || current.find(exePath) == std::wstring::npos) {
      command.Write(L"", L"\"" + exePath + L"\"  \"%1\"");
    }
  }
  if (ClassesKey cache(L"Local Settings\\Software\\Microsoft\\Windows\\Shell\\MuiCache"); cache) {
    // This value takes the description as given, even when empty.
    cache.Write((exePath + L".FriendlyAppName").c_str(), description);
  }
}

}  // namespace GAMELAUNCHER
