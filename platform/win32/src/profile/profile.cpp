/*
 * Provides the private-profile calls over the INI reader and editor. Reads translate the file
 * name, parse the whole file and answer from the IniDocument. Strings and null-separated lists are
 * copied into the caller's buffer and cut to fit. Writes check their arguments, convert the name
 * with NativePath and apply one change through EditIniFile. A write with section, key and value
 * all null removes leftover rewrite temporaries instead.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "internal/files/file_errors.h"
#include "internal/files/native_path.h"
#include "internal/profile/ini_document.h"
#include "internal/profile/ini_file.h"
#include "win32/error.h"
#include "win32/profile.h"

using namespace win32_impl;

namespace {

// The file's document; false (ERROR_FILE_NOT_FOUND) when there is no file to read.
bool Load(LPCWSTR fileName, IniDocument& document) {
  std::string path;
  if (TranslatePath(fileName, path) == ERROR_SUCCESS && ReadIniFile(path, document)) return true;
  SetLastError(ERROR_FILE_NOT_FOUND);
  return false;
}

// Copies at most size - 1 characters, always terminates, and returns the count without the
// terminator. For example, "abcdef" with size 4 writes "abc" and returns 3. Callers must pass a
// size of at least 1.
DWORD CopyValue(const std::wstring& value, LPWSTR buffer, DWORD size) {
  size_t length = std::min<size_t>(value.size(), size - 1);
  std::copy_n(value.begin(), length, buffer);
  buffer[length] = L'\0';
  return static_cast<DWORD>(length);
}

// Each name with its terminator and one more terminator after the last; a list that does not fit
// is cut and ends with two terminators.
DWORD CopyList(const std::vector<std::wstring>& names, LPWSTR buffer, DWORD size) {
  std::wstring list;
  for (const std::wstring& name : names) list += name + L'\0';
  // With no names the list is two terminators and the count returned is 0.
  if (list.empty()) list += L'\0';
  list += L'\0';
  if (list.size() <= size) {
    std::copy(list.begin(), list.end(), buffer);
    // For names "a" and "b" the list "a\0b\0\0" has 5 characters and 4 is returned, so the final
    // terminator is not counted.
    return static_cast<DWORD>(list.size() - (names.empty() ? 2 : 1));
  }
  if (size < 2) {
    buffer[0] = L'\0';
    return 0;
  }
  // For example, names "abc" and "de" (a list of 8) with size 5 give "abc" and two terminators,
  // and 3 is returned.
  std::copy_n(list.begin(), size - 2, buffer);
  buffer[size - 2] = L'\0';
  buffer[size - 1] = L'\0';
  return size - 2;
}

std::wstring WithoutTrailingBlanks(LPCWSTR text) {
  std::wstring result = text ? text : L"";
  // For all-blank text, find_last_not_of gives npos, and npos + 1 wraps to 0, erasing everything.
  result.erase(result.find_last_not_of(L" \t") + 1);
  return result;
}

bool HasLineBreak(LPCWSTR text) { return text && std::wstring(text).find_first_of(L"\r\n") != std::wstring::npos; }

// Reads an optional sign and then leading digits, stopping at the first other character. The
// magnitude saturates at 0xFFFFFFFF, and a minus sign negates it modulo 2^32. For example, "12ab"
// gives 12, "-5x" gives 4294967291, and text without digits gives 0.
UINT LeadingNumber(const std::wstring& text) {
  size_t i = 0;
  bool negative = i < text.size() && text[i] == L'-';
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) ++i;
  unsigned long long value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = std::min<unsigned long long>(value * 10 + static_cast<unsigned>(text[i] - L'0'), 0xFFFFFFFFULL);
  }
  auto low = static_cast<UINT>(value);
  return negative ? 0U - low : low;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName) {
  // A zero size writes nothing, not even a terminator, and sets no error.
  if (size == 0) return 0;
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  IniDocument document;
  bool loaded = Load(fileName, document);
  // A null section lists section names and a null key lists the section's key names. Both lists
  // come from document, which stays default-constructed when the file did not load.
  if (!section) return CopyList(document.SectionNames(), buffer, size);
  if (!key) return CopyList(document.KeyNames(section), buffer, size);
  auto value = document.Value(section, key);
  if (value) return CopyValue(*value, buffer, size);
  // A loaded file that lacks the key also reports ERROR_FILE_NOT_FOUND; a failed load already set
  // it in Load.
  if (loaded) SetLastError(ERROR_FILE_NOT_FOUND);
  return CopyValue(WithoutTrailingBlanks(defaultValue), buffer, size);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName) {
  IniDocument document;
  std::optional<std::wstring> value;
  if (section && key && Load(fileName, document)) value = document.Value(section, key);
  // An empty value counts as missing, and defaultValue is cast to UINT, so -1 comes back as
  // 0xFFFFFFFF.
  if (!value || value->empty()) return static_cast<UINT>(defaultValue);
  return LeadingNumber(*value);
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName) {
  // With all three null nothing is written: only leftover temporaries are cleared, and a null file
  // name succeeds at once.
  if (!section && !key && !value) {
    std::string path;
    if (!fileName) return TRUE;
    return NativePath(fileName, path) && RemoveCutRewrites(path);
  }
  if (!section || !fileName || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  std::string path;
  if (!NativePath(fileName, path)) return FALSE;
  // A null key deletes the whole section, a null value deletes the key, and otherwise the key is
  // set.
  return EditIniFile(path, [&](IniDocument& document) {
    if (!key) {
      document.DeleteSection(section);
    } else if (!value) {
      document.DeleteKey(section, key);
    } else {
      document.Set(section, key, value);
    }
  });
}
