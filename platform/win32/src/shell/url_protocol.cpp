/*
 * Finds the command registered for a URL scheme under HKEY_CURRENT_USER Software\Classes and
 * builds its program and arguments. The scheme key must carry a "URL Protocol" value, and the
 * default string of its shell\open\command key is split into words. The first word names the
 * program, and the rest get the URL substituted for %1 or %L. OpenKey closes each opened key when
 * it goes out of scope.
 */
#include "internal/shell/url_protocol.h"

#include <optional>

#include "internal/files/native_path.h"
#include "internal/process/command_line_parse.h"
#include "internal/text/utf.h"
#include "win32/error.h"
#include "win32/registry.h"

namespace win32_impl {
namespace {

class OpenKey {
 public:
  OpenKey(HKEY parent, const std::wstring& name) {
    // A failed open leaves a null key, which callers test through get().
    if (RegOpenKeyExW(parent, name.c_str(), 0, KEY_QUERY_VALUE, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// A string value (REG_SZ or REG_EXPAND_SZ, not expanded), or nothing.
std::optional<std::wstring> StringValue(HKEY key, const wchar_t* name) {
  DWORD type = 0, bytes = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return std::nullopt;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
  // bytes counts bytes, not characters; one extra character leaves room in case the stored data
  // lacks a terminator.
  std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // Cuts at the first null character, or to the returned byte count when none was written.
  text.resize(text.find(L'\0') == std::wstring::npos ? bytes / sizeof(wchar_t) : text.find(L'\0'));
  return text;
}

std::wstring SchemeOf(const std::wstring& url) { return url.substr(0, url.find(L':')); }

// One pass over the registered argument, so a URL that itself holds "%1" is not touched.
std::wstring WithUrl(const std::wstring& argument, const std::wstring& url) {
  std::wstring out;
  for (size_t i = 0; i < argument.size(); ++i) {
    // Example: the argument "--open=%1" with the URL "x:%1" gives "--open=x:%1", because inserted
    // text is never rescanned.
    wchar_t next = i + 1 < argument.size() ? argument[i + 1] : L'\0';
    if (argument[i] == L'%' && (next == L'1' || next == L'L' || next == L'l')) {
      out += url;
      ++i;
    } else {
      out += argument[i];
    }
  }
  return out;
}

}  // namespace

DWORD FindUrlProtocolCommand(const std::wstring& url, std::string& program, std::vector<std::string>& arguments) {
  OpenKey schemeKey(HKEY_CURRENT_USER, L"Software\\Classes\\" + SchemeOf(url));
  // Any string value named URL Protocol marks the scheme, even an empty one.
  if (!schemeKey.get() || !StringValue(schemeKey.get(), L"URL Protocol")) return ERROR_NO_ASSOCIATION;
  OpenKey commandKey(schemeKey.get(), L"shell\\open\\command");
  if (!commandKey.get()) return ERROR_NO_ASSOCIATION;
  std::optional<std::wstring> command = StringValue(commandKey.get(), L"");
  if (!command) return ERROR_NO_ASSOCIATION;
  std::vector<std::wstring> parts = SplitCommandLine(*command, true);
  if (parts.empty() || parts.front().empty()) return ERROR_NO_ASSOCIATION;
  DWORD error = TranslatePath(parts.front().c_str(), program);
  if (error != ERROR_SUCCESS) return error;
  // arguments is cleared only once the program path has translated, so earlier failures leave it
  // as given.
  arguments.clear();
  for (size_t i = 1; i < parts.size(); ++i) arguments.push_back(ToUtf8(WithUrl(parts[i], url)));
  return ERROR_SUCCESS;
}

}  // namespace win32_impl
