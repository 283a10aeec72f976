/*
 * Reads or writes a single registry value, opening the key for that one call and then closing it.
 * The registry view is chosen from the OS bitness. RegSetSzValue writes a string of at most 511
 * characters.
 */
#include "support/system/registry_values.h"

#include <cwchar>

#include "support/system/os_version_probe.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::size_t kMaxSzCharacters = 511;

// The given WOW64 flag is used only on 64-bit Windows; elsewhere the default view applies.
REGSAM ViewFlag(REGSAM wowFlag) { return IsWindows64Bit() == 1 ? wowFlag : 0; }

}  // namespace

bool RegReadValue(HKEY root, const wchar_t* subKey, const wchar_t* name, DWORD type, BYTE* data, DWORD size,
                  REGSAM wowFlag) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, subKey, 0, KEY_READ | ViewFlag(wowFlag), &key) != ERROR_SUCCESS) return false;
  // type and size are local copies. The stored type is not compared, and the caller gets back
  // neither that type nor the byte count.
  LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, data, &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

bool RegWriteValue(HKEY root, const wchar_t* subKey, const wchar_t* name, DWORD type, const BYTE* data, DWORD size,
                   REGSAM wowFlag) {
  HKEY key = nullptr;
  // A missing key is created before the write.
  if (RegCreateKeyExW(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | ViewFlag(wowFlag), nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  LSTATUS status = RegSetValueExW(key, name, 0, type, data, size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

bool RegSetSzValue(HKEY key, const wchar_t* name, const wchar_t* text) {
  if (!text) return false;
  std::size_t length = std::wcslen(text);
  if (length > kMaxSzCharacters) return false;
  auto bytes = static_cast<DWORD>((length + 1) * sizeof(wchar_t));
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) == ERROR_SUCCESS;
}

}  // namespace GAMELAUNCHER
