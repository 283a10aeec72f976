/*
 * Reads the version resource of a file. The numeric file version comes from the fixed block, and
 * named strings come from the string table of the first listed translation. Each query reads the
 * whole block again through ReadBlock. ReadParts splits the fixed version into four 16-bit parts,
 * which are shown as dotted text, returned as a list or packed into one int. The exe variants
 * apply these to the program's own path, and two keep their result in a static Kept.
 */
#include "support/files/file_version_info.h"

#include <sstream>

#include "support/folders/exe_paths.h"
#include "support/kept.h"
#include "support/text/format.h"

namespace GAMELAUNCHER {
namespace {

// kNoResource means the platform reported size 0; kUnreadable means the block could not be read at
// that size.
enum class BlockRead { kNoResource, kUnreadable, kRead };

// The whole version block of the file, as large as the platform says it is.
BlockRead ReadBlock(const std::wstring& path, std::vector<BYTE>& block) {
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
  if (size == 0) return BlockRead::kNoResource;
  block.assign(size, 0);
  return GetFileVersionInfoW(path.c_str(), 0, size, block.data()) ? BlockRead::kRead : BlockRead::kUnreadable;
}

bool ReadFixedBlock(const std::wstring& path, VS_FIXEDFILEINFO& fixed) {
  std::vector<BYTE> block;
  if (ReadBlock(path, block) != BlockRead::kRead) return false;
  void* value = nullptr;
  UINT length = 0;
  // The root query "\" yields the fixed block; the length check rejects data shorter than
  // VS_FIXEDFILEINFO.
  if (!VerQueryValueW(block.data(), L"\\", &value, &length) || length < sizeof fixed) return false;
  fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
  return true;
}

bool ReadParts(const std::wstring& path, std::uint16_t parts[4]) {
  VS_FIXEDFILEINFO fixed{};
  if (!ReadFixedBlock(path, fixed)) return false;
  // The high half holds the major and minor parts, the low half the build and revision: MS
  // 0x00020005 gives 2 and 5.
  parts[0] = HIWORD(fixed.dwFileVersionMS);
  parts[1] = LOWORD(fixed.dwFileVersionMS);
  parts[2] = HIWORD(fixed.dwFileVersionLS);
  parts[3] = LOWORD(fixed.dwFileVersionLS);
  return true;
}

std::wstring TranslatedString(const std::wstring& path, const wchar_t* name, const wchar_t* noResource) {
  std::vector<BYTE> block;
  switch (ReadBlock(path, block)) {
    case BlockRead::kNoResource:
      // With no resource the caller's fallback text is returned; with an unreadable block the
      // result is empty, so the two cases can be told apart.
      return noResource;
    case BlockRead::kUnreadable:
      return std::wstring();
    case BlockRead::kRead:
      break;
  }
  std::uint32_t translation = 0;
  if (!GetFirstTranslation(path, &translation)) return std::wstring();
  // The translation is printed as 8 hex digits, language then code page: language 0x0409 and code
  // page 0x04b0 give "\StringFileInfo\040904b0\FileVersion".
  std::wstring subBlock = FormatW(L"\\StringFileInfo\\%08lx\\%s", static_cast<unsigned long>(translation), name);
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), subBlock.c_str(), &value, &length) || !value) return std::wstring();
  // value points into block, so the text is copied into the returned wstring before block is
  // freed.
  return static_cast<const wchar_t*>(value);
}

}  // namespace

bool GetFileVersionNumbers(const std::wstring& path, std::wstring& out) {
  std::uint16_t parts[4];
  if (!ReadParts(path, parts)) return false;
  std::wostringstream text;
  text << parts[0] << L'.' << parts[1] << L'.' << parts[2] << L'.' << parts[3];
  out = text.str();
  return true;
}

bool GetFileVersionParts(const std::wstring& path, std::vector<std::uint16_t>* out) {
  out->clear();
  std::uint16_t parts[4];
  if (!ReadParts(path, parts)) return false;
  out->assign(parts, parts + 4);
  return true;
}

std::wstring GetFileVersionString(const std::wstring& path) {
  return TranslatedString(path, L"FileVersion", L"unknown_version");
}

std::wstring GetFileDescription(const std::wstring& path) {
  return TranslatedString(path, L"FileDescription", L"unknown description");
}

std::wstring GetExeDescription() { return GetFileDescription(GetExePath()); }

bool GetFirstTranslation(const std::wstring& path, std::uint32_t* out) {
  std::vector<BYTE> block;
  if (ReadBlock(path, block) != BlockRead::kRead) return false;
  void* value = nullptr;
  UINT length = 0;
  // At least one language and code-page pair of WORDs must be present.
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) || length < 2 * sizeof(WORD)) {
    return false;
  }
  const WORD* entry = static_cast<const WORD*>(value);
  *out = static_cast<std::uint32_t>(entry[0]) << 16 | entry[1];
  return true;
}

bool GetModuleFixedVersion(std::wstring name, VS_FIXEDFILEINFO* out) { return out && ReadFixedBlock(name, *out); }

int GetFileVersionPacked(const std::wstring& path, int* out) {
  *out = 0;
  std::uint16_t parts[4];
  if (!ReadParts(path, parts)) return 0;
  std::uint32_t packed = 0;
  for (std::uint16_t part : parts) packed = packed * 256 + part;
  *out = static_cast<int>(packed);
  return 1;
}

int GetOwnVersionPacked(int* out) { return GetFileVersionPacked(GetExePath(), out); }

bool GetOwnVersionText(std::wstring& out) { return GetFileVersionNumbers(GetExePath(), out); }

std::wstring GetExeVersionTextCached() {
  static Kept<std::wstring> kept;
  return kept.Get(
      [] {
        std::wstring text;
        GetOwnVersionText(text);
        return text;
      },
      KeepNonEmpty{});
}

int GetExeVersionNumber() {
  static Kept<int> kept;
  return kept.Get(
      [] {
        int number = 0;
        GetOwnVersionPacked(&number);
        return number;
      },
      [](int number) { return number != 0; });
}

}  // namespace GAMELAUNCHER
