#include "internal/data_folder_rules.h"

#include <vector>

#include "posix/ascii_case.h"
#include "support/files/file_existence.h"
#include "support/text/base64.h"
#include "support/text/string_trim.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

std::wstring NormalizedFolderSetting(const std::wstring& value) {
  std::wstring text = TrimW(value);
  if (text.size() >= 2 && text[1] == L':') text[0] = posix::AsciiLower(text[0]);
  return text;
}

bool IsUsableFolderSetting(const std::wstring& value) {
  const std::wstring lowered = posix::AsciiLowered(value);
  return !value.empty() && lowered.find(L"g:") == std::wstring::npos && DirectoryExists(value);
}

std::wstring AccountFolderName(const std::wstring& account) {
  const std::string bytes = WideToUtf8(account);
  // Four characters per started group of three bytes, a line break per 72, "=" and the end.
  std::vector<char> name(bytes.size() / 3 * 4 + bytes.size() / 18 * 2 + 16, '\0');
  Base64().Encode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), name.data());
  return Utf8ToWide(name.data());
}

}  // namespace GAMELAUNCHER
