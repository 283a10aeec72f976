#include "support/text/utf8_limit.h"

#include <cstddef>

namespace GAMELAUNCHER {
namespace {

// Bytes of the character or run at p, 0 when its bytes are to be dropped.
std::size_t UnitLength(const unsigned char* p) {
  if (*p < 0x80) {
    std::size_t length = 0;
    while (p[length] != 0 && p[length] < 0x80) ++length;
    return length;
  }
  if (*p >= 0xC0 && *p <= 0xDF) return 2;
  if (*p >= 0xE0 && *p <= 0xEF) return 3;
  return 0;
}

std::size_t DroppedLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xF8 && lead <= 0xFD) return 5;
  return 1;
}

// True when the length bytes at p hold no NUL, so the unit lies within the text.
bool Complete(const unsigned char* p, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (p[i] == 0) return false;
  }
  return true;
}

std::size_t LeadingOnes(unsigned char lead) {
  std::size_t ones = 0;
  while (ones < 8 && (lead & (0x80 >> ones))) ++ones;
  return ones;
}

}  // namespace

int AppendUtf8Limited(const char* text, const int* budget, std::string* out) {
  if (!text || !budget || !out) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  long long count = 0;
  while (*p) {
    std::size_t length = UnitLength(p);
    if (length == 0) {
      std::size_t drop = DroppedLength(*p);
      for (std::size_t i = 0; i < drop && *p; ++i) ++p;
      continue;
    }
    if (!Complete(p, length)) break;  // a character cut off by the end of the text
    if (count + static_cast<long long>(length) > *budget) {
      out->append("...");
      break;
    }
    out->append(reinterpret_cast<const char*>(p), length);
    count += static_cast<long long>(length);
    p += length;
  }
  return static_cast<int>(count);
}

std::string Utf8Excerpt(std::string text, unsigned first, unsigned budget) {
  const std::size_t limit = budget - 1u;
  std::size_t end = text.find('\0');
  if (end == std::string::npos) end = text.size();
  std::string copied;
  unsigned index = 0;
  for (std::size_t pos = 0; pos < end; ++index) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = lead < 0x80 ? 1 : LeadingOnes(lead);
    if (pos + length > end) break;  // a character cut off by the end of the text
    if (copied.size() + length > limit) return copied + "...";
    if (index >= first) copied.append(text, pos, length);
    pos += length;
  }
  return copied;
}

}  // namespace GAMELAUNCHER
