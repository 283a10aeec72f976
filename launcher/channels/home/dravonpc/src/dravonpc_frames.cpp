/*
 * Builds and reads hall frames: three little-endian 32-bit words (version, flags, body length)
 * followed by the body. The body is AES-enciphered with the link key when the enciphered flag is
 * set. Encoding clears that flag whenever it sends plain, and decoding falls back to plain text
 * when it cannot decipher.
 */
#include "channels/home/dravonpc/dravonpc_frames.h"

#include "channels/home/dravonpc/dravonpc_settings.h"
#include "support/crypto/aes_cipher.h"

namespace GAMELAUNCHER {
namespace {

void PutWord(std::string& out, std::uint32_t value) {
  // Low byte first: 0x01020304 is written as 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::uint32_t WordAt(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Reads the four bytes from the highest down, rebuilding the little-endian word PutWord wrote.
  for (std::size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

std::string EncodeDravonPcFrame(const std::string& json, std::uint32_t flags, const std::string& key) {
  std::string body = json;
  if ((flags & kDravonPcEnciphered) != 0 && !key.empty() && !json.empty()) {
    // Room is rounded up to whole 16-byte blocks, so 20 bytes of JSON get 32.
    std::string cipher((json.size() + 15) / 16 * 16, '\0');
    const int length = AesEncrypt(key.c_str(), json.data(), static_cast<int>(json.size()), cipher.data(), false);
    if (length > 0) {
      cipher.resize(static_cast<std::size_t>(length));
      body = cipher;
    } else {
      // The body goes plain, so the flag is cleared and the reader never tries to decipher it.
      flags &= ~kDravonPcEnciphered;
    }
  } else {
    flags &= ~kDravonPcEnciphered;
  }
  if (body.size() > kDravonPcMaxBody) return "";
  std::string frame;
  PutWord(frame, kDravonPcVersion);
  PutWord(frame, flags);
  PutWord(frame, static_cast<std::uint32_t>(body.size()));
  return frame + body;
}

DravonPcFrame DecodeDravonPcFrame(const std::string& frame, const std::string& key) {
  DravonPcFrame decoded;
  if (frame.size() < kDravonPcHeaderSize) return decoded;
  decoded.version = WordAt(frame, 0);
  decoded.flags = WordAt(frame, 4);
  const std::string body = frame.substr(kDravonPcHeaderSize);
  // A frame that is not flagged, has no key, or has a body that is not a multiple of 16 bytes is
  // taken as plain text.
  if ((decoded.flags & kDravonPcEnciphered) == 0 || key.empty() || body.size() % 16 != 0) {
    decoded.text = body;
    return decoded;
  }
  std::string plain(body.size(), '\0');
  const int got = AesDecrypt(key.c_str(), body.data(), static_cast<int>(body.size()), plain.data(), false);
  plain.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  // The text stops at the first zero byte, dropping padding; a failed decipher gives empty text.
  decoded.text = plain.substr(0, plain.find('\0'));
  return decoded;
}

}  // namespace GAMELAUNCHER
