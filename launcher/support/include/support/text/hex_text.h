// Hex texts of byte ranges: plain upper-case hex, and hex dumps of 16 bytes a line with offsets
// and the printable characters.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

// A byte range as some callers hold it: its length, then its bytes.
struct HexDumpRecord {
  std::int32_t length;
  const unsigned char* data;
};

// Two upper-case hex digits per byte; "" for null data or length 0.
std::string BytesToHex(const unsigned char* data, unsigned length);
// Alias of BytesToHex.
std::string BytesToHexUpper(const unsigned char* data, unsigned length);
// The digits of BytesToHex into out, without a terminator; returns 2 x length, or 0 (nothing
// written) when data or out is null or length is 0.
int BytesToHexUpperInto(const unsigned char* data, unsigned length, char* out);

// Lines of "%.4x " offset, sixteen "%3.2x" columns with " -" after the eighth, three blanks and
// the bytes 32 to 126 as themselves, others as "."; the last line is filled with blanks. Every
// line ends with "\n". "" for null data or a length below 1.
std::string HexDumpText(const unsigned char* data, const int* length);
std::wstring HexDumpTextW(const unsigned char* data, const int* length);
std::string HexDumpBuffer(const HexDumpRecord* buffer);
std::wstring HexDumpBufferW(const HexDumpRecord* buffer);

}  // namespace GAMELAUNCHER
