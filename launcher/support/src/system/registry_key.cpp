/*
 * Wraps one open registry key handle. Open must succeed before any value call; while no key is
 * held, those calls return false. Close, which the destructor also runs, releases the handle and
 * may be called again. String reads are limited to 511 characters.
 */
#include "support/system/registry_key.h"

#include <vector>

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kMaxStringCharacters = 511;

}  // namespace

RegistryKey::~RegistryKey() { Close(); }

bool RegistryKey::Open(HKEY root, const std::wstring& subKey, const bool& readOnly, bool create) {
  // A second Open on an object that already holds a key is refused.
  if (key_ || !root || subKey.empty()) return false;
  root_ = root;
  // Asks for the 64-bit registry view, even from a 32-bit process.
  REGSAM access = (readOnly ? KEY_READ : KEY_ALL_ACCESS) | KEY_WOW64_64KEY;
  if (RegOpenKeyExW(root_, subKey.c_str(), 0, access, &key_) == ERROR_SUCCESS) return true;
  key_ = nullptr;
  // When create is set, RegCreateKeyExW makes the key, or opens it if it already exists, with full
  // access.
  if (!create) return false;
  if (RegCreateKeyExW(root_, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key_,
                      nullptr) == ERROR_SUCCESS) {
    return true;
  }
  key_ = nullptr;
  return false;
}

void RegistryKey::Close() {
  if (key_) RegCloseKey(key_);
  key_ = nullptr;
  root_ = nullptr;
}

bool RegistryKey::GetString(const std::wstring& name, std::wstring& out) {
  if (!key_ || name.empty()) return false;
  // The buffer holds 512 wide characters (1024 bytes); a longer value makes the query fail. Only
  // REG_SZ counts, and out is unchanged on any failure.
  std::vector<wchar_t> buffer(kMaxStringCharacters + 1, L'\0');
  DWORD type = REG_NONE;
  auto bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) !=
          ERROR_SUCCESS ||
      type != REG_SZ) {
    return false;
  }
  buffer.back() = L'\0';  // a value stored without its terminator
  out = buffer.data();
  return true;
}

bool RegistryKey::SetString(const std::wstring& name, const std::wstring& value) {
  // An empty value is refused. The byte count includes the terminator, so "abc" writes 8 bytes.
  if (value.empty() || !key_) return false;
  auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  return RegSetValueExW(key_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes) ==
         ERROR_SUCCESS;
}

bool RegistryKey::GetDword(const std::wstring& name, DWORD& out) {
  if (!key_ || name.empty()) return false;
  DWORD type = REG_NONE;
  DWORD value = 0;
  DWORD bytes = sizeof value;
  // Only a value stored as REG_DWORD is accepted; otherwise out is unchanged.
  if (RegQueryValueExW(key_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) != ERROR_SUCCESS ||
      type != REG_DWORD) {
    return false;
  }
  out = value;
  return true;
}

bool RegistryKey::SetDword(const std::wstring& name, DWORD value) {
  return SetValue(name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

bool RegistryKey::SetValue(const std::wstring& name, DWORD type, const BYTE* data, DWORD size) {
  if (!key_ || !data) return false;
  return RegSetValueExW(key_, name.c_str(), 0, type, data, size) == ERROR_SUCCESS;
}

bool RegistryKey::DeleteValue(const std::wstring& name) {
  if (!key_ || name.empty()) return false;
  return RegDeleteValueW(key_, name.c_str()) == ERROR_SUCCESS;
}

bool RegistryKey::RemoveValue(const std::wstring& name) { return DeleteValue(name); }

bool RegistryKey::Flush() { return key_ && RegFlushKey(key_) == ERROR_SUCCESS; }

// Saving and restoring need the backup and restore privileges in the process token.
bool RegistryKey::SaveToFile(const std::wstring& file) {
  if (!key_ || file.empty()) return false;
  return RegSaveKeyW(key_, file.c_str(), nullptr) == ERROR_SUCCESS;
}

bool RegistryKey::RestoreFromFile(const std::wstring& file) {
  if (!key_ || file.empty()) return false;
  return RegRestoreKeyW(key_, file.c_str(), 0) == ERROR_SUCCESS;
}

}  // namespace GAMELAUNCHER
