/*
 * Percent-encodes and decodes URL text byte by byte. The two encoders differ only in how a space
 * is written. UrlDecode works on std::string. The buffer variants take C strings and return new[]
 * arrays that the caller must delete[]. A null input gives null.
 */
#include "support/text/url_escape.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace GAMELAUNCHER {
namespace {

// The 0x80 check stops a locale-dependent isalnum from admitting bytes above ASCII.
bool IsAsciiAlnum(unsigned char c) { return c < 0x80 && std::isalnum(c); }

std::string Encode(const std::string& text, const char* blank) {
  std::string out;
  // Worst case: every byte becomes a three-character escape.
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    // The unreserved characters pass through unchanged. Every other byte except space is escaped.
    if (IsAsciiAlnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out += blank;
    } else {
      out.push_back('%');
      // The escape uses upper-case hex. For example, '/' (0x2F) becomes "%2F".
      out.push_back(NibbleToHex(static_cast<unsigned char>(c / 16)));
      out.push_back(NibbleToHex(static_cast<unsigned char>(c % 16)));
    }
  }
  return out;
}

char* CopyToNewArray(const std::string& text) {
  // make_unique value-initialises the array, so the extra last byte is already the terminator.
  // release() hands ownership to the caller.
  auto out = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(out.get(), text.data(), text.size());
  return out.release();
}

}  // namespace

std::string UrlEncode(const std::string& text) { return Encode(text, "%20"); }
// Form bodies write a space as '+' rather than "%20".
std::string UrlEncodeForm(const std::string& text) { return Encode(text, "+"); }

std::string UrlDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // '+' always decodes to a space, so a literal plus must arrive as %2B.
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && IsAsciiAlnum(static_cast<unsigned char>(text[i + 1])) &&
               IsAsciiAlnum(static_cast<unsigned char>(text[i + 2]))) {
      // Escape characters are checked as alphanumeric, not as hex, and their values come from
      // HexDigitValue; the sum is masked to one byte. For example, "%41" gives 16*4+1 = 65, which
      // is 'A'.
      unsigned value = 16u * HexDigitValue(static_cast<unsigned char>(text[i + 1])) +
                       HexDigitValue(static_cast<unsigned char>(text[i + 2]));
      out.push_back(static_cast<char>(value & 0xFF));
      i += 2;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

char* UrlDecodeBuffer(const char* text) {
  if (!text) return nullptr;
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '+') {
      out.push_back(' ');
    } else if (*p == '%' && p[1] && p[2]) {
      const char digits[] = {'0', 'x', '0', p[1], p[2], '\0'};
      out.push_back(static_cast<char>(std::strtol(digits, nullptr, 16) & 0xFF));
      p += 2;
    } else {
      out.push_back(*p);
    }
  }
  // Cuts the result at the first decoded NUL, such as from "%00", since the caller receives only a
  // C string.
  out.resize(std::strlen(out.c_str()));
  return CopyToNewArray(out);
}

// Replaces each '&' with "%26", so "a&b" becomes "a%26b".
char* EscapeAmpersand(const char* text) {
  if (!text) return nullptr;
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '&')
      out += "%26";
    else
      out.push_back(*p);
  }
  return CopyToNewArray(out);
}

unsigned char HexDigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned char>(c - '0');
  // Letters past 'F' map to values above 15. Anything that is neither digit nor letter maps to 0.
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 10);
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 10);
  return 0;
}

char NibbleToHex(unsigned char value) {
  static const char kDigits[] = "0123456789ABCDEF";
  // The mask keeps the index within the 16 digits.
  return kDigits[value & 0x0F];
}

}  // namespace GAMELAUNCHER
