/*
 * Reads software facts from the registry and from file versions: the DirectX version, the https
 * browser choice, the Internet Explorer and mshtml.dll major versions, and whether UAC is on.
 * QueryText reads a string of any length. ReadIeValue reads short values from the 32-bit view.
 */
#include "support/system/software_facts.h"

#include <cwchar>
#include <vector>

#include "internal/os_version_query.h"
#include "support/files/file_version_info.h"
#include "support/kept.h"
#include "support/system/registry_key.h"
#include "support/system/registry_values.h"
#include "support/text/format.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kDirectXKey[] = L"SOFTWARE\\Microsoft\\DirectX";
constexpr wchar_t kIeKey[] = L"Software\\Microsoft\\Internet Explorer\\";

// A REG_SZ value of any length; "" for a missing value or one of another type.
std::wstring QueryText(HKEY root, const wchar_t* subKey, const wchar_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, subKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::wstring();
  std::wstring text;
  DWORD type = REG_NONE;
  DWORD bytes = 0;
  // The first query, made with no buffer, returns the size in bytes. One extra character leaves
  // room for the forced terminator, so a stored value of 26 bytes gets a buffer of 14 characters.
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS && type == REG_SZ) {
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) == ERROR_SUCCESS &&
        type == REG_SZ) {
      buffer.back() = L'\0';
      text = buffer.data();
    }
  }
  RegCloseKey(key);
  return text;
}

// A value of Internet Explorer's key as text of at most 31 characters.
bool ReadIeValue(const wchar_t* name, std::wstring& out) {
  // The buffer holds 32 characters (64 bytes); a longer value fails the read.
  wchar_t buffer[32] = {};
  if (!RegReadValue(HKEY_LOCAL_MACHINE, kIeKey, name, REG_SZ, reinterpret_cast<BYTE*>(buffer), sizeof buffer,
                    KEY_WOW64_32KEY)) {
    return false;
  }
  buffer[31] = L'\0';  // a value stored without its terminator
  out = buffer;
  return true;
}

}  // namespace

bool GetDirectXVersion(std::wstring& out) {
  RegistryKey key;
  // create is set, so a missing key is created when the process may write to it. out is unchanged
  // on failure.
  if (!key.Open(HKEY_LOCAL_MACHINE, kDirectXKey, true, true)) return false;
  std::wstring version;
  bool read = key.GetString(L"Version", version);
  if (read) out = version;
  return read;
}

int GetIeVersion(std::wstring& out) {
  out.clear();
  return 0;
}

std::wstring GetDirectXVersionCached() {
  static Kept<std::wstring> kept;
  return kept.Get([] { return QueryText(HKEY_LOCAL_MACHINE, kDirectXKey, L"Version"); }, KeepNonEmpty{});
}

std::wstring GetDefaultBrowserProgId() {
  return QueryText(HKEY_CURRENT_USER,
                   L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\https\\UserChoice", L"ProgId");
}

int GetIeMajorVersion() {
  std::wstring version;
  // "Version" is tried before "svcVersion". The text before the first dot is the major version, so
  // "9.10.9200.16384" gives 9000. Non-numeric text gives 0.
  if (ReadIeValue(L"Version", version) || ReadIeValue(L"svcVersion", version)) {
    version = version.substr(0, version.find(L'.'));
    return static_cast<int>(std::wcstol(version.c_str(), nullptr, 10)) * 1000;
  }
  std::wstring build;
  // A Build of 99600 gives 99600 / 10000 = 9, and then 9000. When no value can be read, the result
  // is 10000.
  if (ReadIeValue(L"Build", build)) return static_cast<int>(std::wcstol(build.c_str(), nullptr, 10) / 10000) * 1000;
  return 10000;
}

std::uint16_t GetMshtmlMajorVersion() {
  VS_FIXEDFILEINFO fixed{};
  // The lookup's result is not checked; if it leaves fixed zeroed, 0 is returned. The four version
  // parts also go to the debugger output.
  GetModuleFixedVersion(L"mshtml.dll", &fixed);
  std::wstring text = FormatW(L"IE 版本为 %d.%d.%d.%d", HIWORD(fixed.dwFileVersionMS), LOWORD(fixed.dwFileVersionMS),
                              HIWORD(fixed.dwFileVersionLS), LOWORD(fixed.dwFileVersionLS));
  OutputDebugStringW(text.c_str());
  return HIWORD(fixed.dwFileVersionMS);
}

int IsUacEnabled() {
  OSVERSIONINFOEXW info{};
  bool extended = false;
  // Versions 5.x and below, and a failed query, give 0.
  if (!QueryOsVersion(info, extended) || info.dwMajorVersion <= 5) return 0;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\", 0,
                    KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return 0;
  }
  DWORD type = REG_NONE;
  DWORD value = 0;
  DWORD bytes = sizeof value;
  bool read =
      RegQueryValueExW(key, L"EnableLUA", nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) == ERROR_SUCCESS;
  RegCloseKey(key);
  // Returns 1 only for a four-byte REG_DWORD equal to 1; any other value or type gives 0.
  return read && type == REG_DWORD && bytes == sizeof value && value == 1 ? 1 : 0;
}

}  // namespace GAMELAUNCHER
