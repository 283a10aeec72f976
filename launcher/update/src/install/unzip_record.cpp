#include "update/install/unzip_record.h"

#include <vector>

#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kUnzipSection[] = L"UnZipDataInfo";
constexpr DWORD kFirstBufferChars = 260;

}  // namespace

std::wstring ReadUnzipInfo(const std::wstring& settingsPath, const wchar_t* key) {
  // A cut path would name another file or folder, and these get deleted: read the whole value.
  std::vector<wchar_t> buffer(kFirstBufferChars, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD length = GetPrivateProfileStringW(kUnzipSection, key, L"", buffer.data(), size, settingsPath.c_str());
    if (length + 1 < size) return std::wstring(buffer.data(), length);
    buffer.assign(buffer.size() * 2, L'\0');
  }
}

void WriteUnzipInfo(const std::wstring& settingsPath, const wchar_t* key, const std::wstring& value) {
  WritePrivateProfileStringW(kUnzipSection, key, value.c_str(), settingsPath.c_str());
}

}  // namespace GAMELAUNCHER
