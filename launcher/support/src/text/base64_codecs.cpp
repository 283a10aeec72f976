/*
 * Encodes buffers, strings and whole files as unbroken Base64 through EncodeBase64, with line
 * length 0. Buffers and files are decoded through DecodeGroups. File encoding works in 2049-byte
 * chunks and file decoding in 2048-character blocks with CR and LF removed, so each chunk or block
 * is a whole number of groups.
 */
#include "support/text/base64_codecs.h"

#include <cstring>

#include "internal/base64_alphabet.h"

namespace GAMELAUNCHER {
namespace {

// 2049 = 683 * 3, so no chunk except the last one needs padding and the chunk outputs join into
// one valid encoding. Each chunk needs 2049 / 3 * 4 = 2732 characters plus a NUL.
constexpr std::size_t kEncodeChunk = 2049;
// 2048 is a multiple of 4, so a block always holds whole groups and decodes to at most 1536 bytes.
constexpr std::size_t kDecodeBlock = 2048;

// Characters outside the alphabet decode as 63 here, not as 0.
unsigned ValueOf(char c) {
  signed char value = Base64Values()[static_cast<unsigned char>(c)];
  return value < 0 ? 63u : static_cast<unsigned>(value);
}

// Decodes groups of the count characters at text until a "=" ends the data.
void DecodeGroups(const char* text, std::size_t count, unsigned char* out, std::size_t& written) {
  // written is advanced from its current value, and out must have room for 3 bytes per 4
  // characters.
  for (std::size_t i = 0; i < count; i += 4) {
    std::size_t have = count - i < 4 ? count - i : 4;
    // A lone leftover character yields no byte.
    if (have < 2) return;
    const char* g = text + i;
    unsigned value = (ValueOf(g[0]) << 18) | (ValueOf(g[1]) << 12);
    out[written++] = static_cast<unsigned char>(value >> 16);
    if (have < 3 || g[2] == '=') return;
    value |= ValueOf(g[2]) << 6;
    out[written++] = static_cast<unsigned char>(value >> 8);
    if (have < 4 || g[3] == '=') return;
    value |= ValueOf(g[3]);
    out[written++] = static_cast<unsigned char>(value);
  }
}

}  // namespace

// out needs room for 4 characters per 3 input bytes, rounded up, plus the terminating NUL. With
// null data or length <= 0 it gets an empty string.
char* Base64EncodeBuffer(const unsigned char* data, char* out, int length) {
  if (!out) return out;
  char* p = out;
  if (data && length > 0) {
    EncodeBase64(data, static_cast<std::size_t>(length), kBase64Alphabet, 0, [&p](char c) { *p++ = c; });
  }
  *p = '\0';
  return out;
}

// The result is the byte count. out is not NUL-terminated, and decoding stops at the first '=' or
// at the end of the text.
int Base64DecodeBuffer(const char* text, char* out) {
  if (!text || !out) return 0;
  std::size_t written = 0;
  DecodeGroups(text, std::strlen(text), reinterpret_cast<unsigned char*>(out), written);
  return static_cast<int>(written);
}

// Returns nonzero only when the input was read to end of file. A read that returns 0 bytes before
// end of file stops the loop with 0.
int Base64EncodeFile(FILE* in, FILE* out) {
  if (!in || !out) return 0;
  unsigned char chunk[kEncodeChunk];
  char text[kEncodeChunk / 3 * 4 + 1];
  while (!std::feof(in)) {
    std::size_t got = std::fread(chunk, 1, sizeof chunk, in);
    if (got == 0) break;
    Base64EncodeBuffer(chunk, text, static_cast<int>(got));
    std::fputs(text, out);
  }
  return std::feof(in);
}

// Line breaks are removed before grouping, so groups may span lines. An '=' stops decoding only
// for the block that holds it, and later blocks are still decoded.
int Base64DecodeFile(FILE* in, FILE* out) {
  if (!in || !out) return 0;
  char block[kDecodeBlock];
  unsigned char bytes[kDecodeBlock / 4 * 3];
  while (!std::feof(in)) {
    std::size_t count = 0;
    int c = 0;
    while (count < kDecodeBlock && (c = std::fgetc(in)) != EOF) {
      if (c != '\r' && c != '\n') block[count++] = static_cast<char>(c);
    }
    std::size_t written = 0;
    DecodeGroups(block, count, bytes, written);
    std::fwrite(bytes, 1, written, out);
    // Hitting EOF while a block is being filled ends the loop at once, so no extra pass is made
    // over an empty block.
    if (c == EOF) break;
  }
  return std::feof(in);
}

// urlSafe uses '-' and '_' for the last two alphabet characters. The reservation is the padded
// size, e.g. 5 bytes give (5 + 2) / 3 * 4 = 8.
std::string Base64EncodeString(const std::string& data, bool urlSafe) {
  static const char kUrlAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string text;
  text.reserve((data.size() + 2) / 3 * 4);
  EncodeBase64(reinterpret_cast<const unsigned char*>(data.data()), data.size(),
               urlSafe ? kUrlAlphabet : kBase64Alphabet, 0, [&text](char c) { text.push_back(c); });
  return text;
}

}  // namespace GAMELAUNCHER
