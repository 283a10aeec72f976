/*
 * Implements MultiByteToWideChar and WideCharToMultiByte for UTF-8 and GBK, treating the ANSI, OEM
 * and thread code pages as UTF-8. Both directions pass through UTF-8: GBK input is converted with
 * iconv before decoding, and wide input is encoded to UTF-8 and then to GBK one character at a
 * time so unmappable characters can be replaced. Deliver applies the shared size rules to the
 * finished result.
 */
#include "win32/text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "internal/text/utf_codec.h"
#include "win32/error.h"

namespace {

using win32_impl::kInvalid;
using win32_impl::kReplacement;

bool IsUtf8Page(UINT codePage) {
  return codePage == CP_UTF8 || codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP;
}

bool IsKnownPage(UINT codePage) { return IsUtf8Page(codePage) || codePage == CP_GBK; }

// Converts between GBK and UTF-8 with iconv; false on an invalid sequence.
bool ConvertGbk(const char* from, const char* to, const std::string& input, std::string& output) {
  iconv_t cd = iconv_open(to, from);
  // iconv_open reports failure as (iconv_t)-1, not null.
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  output.clear();
  // iconv takes a non-const input pointer, so a copy is converted.
  std::string in = input;
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char buffer[256];
  bool ok = true;
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Whatever was produced this round is kept before checking the result, so nothing already
    // converted is lost.
    output.append(buffer, static_cast<size_t>(outPtr - buffer));
    // E2BIG only means the 256-byte buffer filled, so the loop goes on; any other error stops with
    // false, leaving the partial output in place.
    if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  return ok;
}

// Copies the result into the caller's buffer with the Windows size rules: a zero-sized buffer
// asks for the size, a short buffer is ERROR_INSUFFICIENT_BUFFER.
template <typename Char>
int Deliver(const std::basic_string<Char>& result, Char* target, int targetSize) {
  // An empty result counts as a failed translation.
  if (result.empty()) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  if (result.size() > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int size = static_cast<int>(result.size());
  // A zero target size only asks for the needed count, in units of Char.
  if (targetSize == 0) return size;
  if (size > targetSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // No terminator is added here; one appears only when the input length was -1 and it was
  // converted with the rest.
  std::memcpy(target, result.data(), result.size() * sizeof(Char));
  return size;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceBytes, LPWSTR target, int targetChars) {
  // A zero length is an error, and -1 is the only negative length allowed.
  if (!source || sourceBytes == 0 || sourceBytes < -1 || targetChars < 0 || (targetChars > 0 && !target)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!IsKnownPage(codePage)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if ((flags & ~MB_ERR_INVALID_CHARS) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // A length of -1 means up to and including the terminating null.
  std::string input = sourceBytes == -1 ? std::string(source, std::strlen(source) + 1)
                                        : std::string(source, static_cast<size_t>(sourceBytes));
  bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  if (codePage == CP_GBK) {
    std::string utf8;
    // Without MB_ERR_INVALID_CHARS a GBK failure keeps the text converted before the bad sequence
    // and drops the rest.
    if (!ConvertGbk("GBK", "UTF-8", input, utf8) && strict) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
    input = utf8;
  }
  std::wstring wide;
  size_t pos = 0;
  while (pos < input.size()) {
    char32_t c = win32_impl::DecodeUtf8(input, pos);
    // Each invalid sequence becomes kReplacement unless MB_ERR_INVALID_CHARS was given.
    if (c == kInvalid) {
      if (strict) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
      }
      c = kReplacement;
    }
    // Each code point becomes one wchar_t, with no surrogate pairs.
    wide.push_back(static_cast<wchar_t>(c));
  }
  return Deliver(wide, target, targetChars);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceChars, LPSTR target, int targetBytes,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  if (!source || sourceChars == 0 || sourceChars < -1 || targetBytes < 0 || (targetBytes > 0 && !target)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!IsKnownPage(codePage)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // As on Windows, UTF-8 takes no default character.
  if (codePage == CP_UTF8 && (defaultChar || usedDefaultChar)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if ((flags & ~WC_ERR_INVALID_CHARS) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // With -1 the terminator is included, encoded as a zero byte and counted in the result.
  size_t length = sourceChars == -1 ? std::wcslen(source) + 1 : static_cast<size_t>(sourceChars);
  bool strict = (flags & WC_ERR_INVALID_CHARS) != 0;
  std::string utf8;
  for (size_t i = 0; i < length; ++i) {
    char32_t c = static_cast<char32_t>(source[i]);
    // Values IsScalarValue rejects become kReplacement unless WC_ERR_INVALID_CHARS was given.
    if (!win32_impl::IsScalarValue(c)) {
      if (strict) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
      }
      c = kReplacement;
    }
    win32_impl::AppendUtf8(utf8, c);
  }
  // Cleared up front so it reads FALSE unless a GBK replacement below sets it.
  if (usedDefaultChar) *usedDefaultChar = FALSE;
  if (codePage == CP_GBK) {
    std::string gbk;
    // Characters GBK lacks become the default character, "?" unless the caller gives one.
    std::string replacement = defaultChar ? std::string(1, *defaultChar) : std::string("?");
    size_t pos = 0;
    while (pos < utf8.size()) {
      size_t start = pos;
      // DecodeUtf8 is called only to advance pos past one character, so each character is
      // converted alone and an unmappable one is replaced without affecting its neighbours.
      win32_impl::DecodeUtf8(utf8, pos);
      std::string piece;
      if (ConvertGbk("UTF-8", "GBK", utf8.substr(start, pos - start), piece)) {
        gbk += piece;
      } else {
        gbk += replacement;
        // Only the first byte of defaultChar is ever used as the replacement.
        if (usedDefaultChar) *usedDefaultChar = TRUE;
      }
    }
    utf8 = gbk;
  }
  return Deliver(utf8, target, targetBytes);
}
