/*
 * Finds the default web browser's executable and its version from the registry. The user's http
 * association gives a ProgId, whose shell open command is read from the machine's classes, or from
 * the user's when the machine key does not open. GetDefaultBrowser cuts the executable path out of
 * that command and, if the file exists, reports its file name and version. ReadKey owns each key
 * handle and accepts only text values that end with a terminator.
 */
#include "report/sysinfo/default_browser.h"

#include <algorithm>

#include "support/files/file_version_info.h"
#include "support/files/path_text.h"
#include "support/text/format.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kMostCharacters = 512;

// A registry key opened for reading, closed when it goes.
class ReadKey {
 public:
  ReadKey(HKEY root, const std::wstring& subKey) {
    // key_ is reset to null on failure so that the destructor and Text treat the key as unopened.
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~ReadKey() {
    if (key_) RegCloseKey(key_);
  }
  ReadKey(const ReadKey&) = delete;
  ReadKey& operator=(const ReadKey&) = delete;

  bool opened() const { return key_ != nullptr; }

  // A REG_SZ or REG_EXPAND_SZ text of whole characters ending with a terminator; "" otherwise.
  std::wstring Text(const wchar_t* name) const {
    if (!key_) return L"";
    wchar_t buffer[kMostCharacters] = {};
    DWORD type = REG_NONE;
    // bytes starts as the buffer size and is replaced by the stored length. A longer value fails
    // the query and gives an empty text.
    DWORD bytes = sizeof buffer;
    // An odd byte count, an empty value or a last character that is not a terminator gives an
    // empty text, so the returned string never runs past the stored data.
    if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || bytes % sizeof(wchar_t) != 0 || bytes == 0 ||
        buffer[bytes / sizeof(wchar_t) - 1] != L'\0') {
      return L"";
    }
    return buffer;
  }

 private:
  HKEY key_ = nullptr;
};

std::wstring BrowserCommand() {
  std::wstring progId = ReadKey(HKEY_CURRENT_USER,
                                L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice")
                            .Text(L"ProgId");
  std::wstring commandKey = FormatW(L"SOFTWARE\\Classes\\%s\\shell\\open\\command", progId.c_str());
  ReadKey machine(HKEY_LOCAL_MACHINE, commandKey);
  // When the machine key opens, its text is used even if it is empty; the user key is read only
  // when the machine key does not open.
  if (machine.opened()) return machine.Text(L"");
  return ReadKey(HKEY_CURRENT_USER, commandKey).Text(L"");
}

}  // namespace

bool GetDefaultBrowser(std::wstring& fileName, std::wstring& version) {
  std::wstring command = BrowserCommand();
  if (command.empty()) return false;
  // Past the opening quote, up to a three-letter extension after the last '.'.
  long lastDot = static_cast<long>(command.rfind(L'.'));  // -1 when there is none
  // Example: for "C:\b\x.exe" --a, the last dot is at 7, so the length is min(15, 10) = 10 and the
  // path is C:\b\x.exe, taken from index 1.
  auto length = std::min(static_cast<long>(command.size()) - 1, lastDot + 3);
  std::wstring path = command.substr(1, static_cast<std::size_t>(length));
  if (PathFileExistsW(path.c_str())) {
    fileName = GetFileNameOfPath(path);
    version = GetFileVersionString(path);
  }
  // True means a command was found, even when the path does not exist and both outputs are left
  // unchanged.
  return true;
}

}  // namespace GAMELAUNCHER
