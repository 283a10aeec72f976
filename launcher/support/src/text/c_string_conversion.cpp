/*
 * Converts NUL-terminated text between the current file-API code page, UTF-16 and UTF-8 with
 * MultiByteToWideChar and WideCharToMultiByte. Byte-to-byte conversions pass through a temporary
 * UTF-16 copy. Each result is a new[] array that the caller must free with delete[]. Null input or
 * any failed conversion gives nullptr.
 */
#include "support/text/c_string_conversion.h"

#include <memory>

#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// Read at each call, so the result follows the process's file-API setting at that moment.
UINT FileCodePage() { return AreFileApisANSI() ? CP_ACP : CP_OEMCP; }

wchar_t* ToWideArray(UINT codePage, const char* text) {
  if (!text) return nullptr;
  // A length of -1 makes the count include the terminator, so a successful count is at least 1.
  int needed = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
  if (needed <= 0) return nullptr;
  auto out = std::make_unique<wchar_t[]>(static_cast<std::size_t>(needed));
  // On failure the unique_ptr frees the buffer before nullptr is returned.
  if (MultiByteToWideChar(codePage, 0, text, -1, out.get(), needed) <= 0) return nullptr;
  out[static_cast<std::size_t>(needed) - 1] = L'\0';
  return out.release();
}

char* ToByteArray(UINT codePage, const wchar_t* text) {
  if (!text) return nullptr;
  int needed = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return nullptr;
  auto out = std::make_unique<char[]>(static_cast<std::size_t>(needed));
  if (WideCharToMultiByte(codePage, 0, text, -1, out.get(), needed, nullptr, nullptr) <= 0) return nullptr;
  out[static_cast<std::size_t>(needed) - 1] = '\0';
  return out.release();
}

// The intermediate UTF-16 buffer is freed by the unique_ptr whichever way this returns, and a
// failure in either step gives nullptr.
char* BytesThroughWide(UINT from, UINT to, const char* text) {
  std::unique_ptr<wchar_t[]> wide(ToWideArray(from, text));
  return wide ? ToByteArray(to, wide.get()) : nullptr;
}

}  // namespace

wchar_t* FileCodePageToWide(const char* text) { return ToWideArray(FileCodePage(), text); }
char* FileCodePageToUtf8(const char* text) { return BytesThroughWide(FileCodePage(), CP_UTF8, text); }
char* WideToFileCodePage(const wchar_t* text) { return ToByteArray(FileCodePage(), text); }
char* WideToUtf8Buffer(const wchar_t* text) { return ToByteArray(CP_UTF8, text); }
char* Utf8ToFileCodePage(const char* text) { return BytesThroughWide(CP_UTF8, FileCodePage(), text); }
wchar_t* Utf8ToWideBuffer(const char* text) { return ToWideArray(CP_UTF8, text); }

}  // namespace GAMELAUNCHER
