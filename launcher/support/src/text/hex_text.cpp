/*
 * Formats bytes as uppercase hex and as a classic hex dump. A dump line shows the offset, 16 bytes
 * with " -" after the eighth, then the printable characters. The wide variants convert the narrow
 * dump with AnsiToWide.
 */
#include "support/text/hex_text.h"

#include <sstream>

#include "support/text/format.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

std::string BytesToHex(const unsigned char* data, unsigned length) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  if (!data) return text;
  text.reserve(2 * static_cast<std::size_t>(length));
  for (unsigned i = 0; i < length; ++i) {
    // The high nibble comes first, so 0x3C gives "3C".
    text.push_back(kDigits[data[i] >> 4]);
    text.push_back(kDigits[data[i] & 0x0F]);
  }
  return text;
}

std::string BytesToHexUpper(const unsigned char* data, unsigned length) { return BytesToHex(data, length); }

int BytesToHexUpperInto(const unsigned char* data, unsigned length, char* out) {
  if (!data || !out || length == 0) return 0;
  const std::string hex = BytesToHex(data, length);
  // No NUL is written, so out needs exactly 2 * length characters.
  hex.copy(out, hex.size());
  return static_cast<int>(hex.size());
}

std::string HexDumpText(const unsigned char* data, const int* length) {
  if (!data || !length || *length <= 0) return std::string();
  const int size = *length;
  // The length is rounded up to whole 16-byte lines, e.g. 20 becomes 32.
  const int padded = (size + 15) / 16 * 16;
  std::ostringstream dump;
  std::string characters;
  for (int i = 0; i < padded; ++i) {
    const int column = i % 16;
    if (column == 0) {
      // The offset shows the low 16 bits as four lowercase hex digits, so it wraps after ffff.
      dump << FormatA("%.4x ", static_cast<unsigned>(static_cast<std::uint16_t>(i)));
      characters.clear();
    }
    if (i < size) {
      // "%3.2x" gives a space and two digits, e.g. " 0a".
      dump << FormatA("%3.2x", static_cast<unsigned>(data[i]));
      characters.push_back(data[i] >= 32 && data[i] <= 126 ? static_cast<char>(data[i]) : '.');
    } else {
      // Blank cells keep the character column aligned on a short last line.
      dump << "   ";
      characters.push_back(' ');
    }
    if (column == 7) dump << " -";
    if (column == 15) dump << "   " << characters << "\n";
  }
  return dump.str();
}

std::wstring HexDumpTextW(const unsigned char* data, const int* length) {
  return AnsiToWide(HexDumpText(data, length));
}

std::string HexDumpBuffer(const HexDumpRecord* buffer) {
  // A null record gives an empty dump.
  return buffer ? HexDumpText(buffer->data, &buffer->length) : std::string();
}

std::wstring HexDumpBufferW(const HexDumpRecord* buffer) { return AnsiToWide(HexDumpBuffer(buffer)); }

}  // namespace GAMELAUNCHER
