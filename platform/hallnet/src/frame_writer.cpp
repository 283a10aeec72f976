/*
 * Builds masked client WebSocket frames, each one final so every message goes out as a single
 * frame, and the two-byte payload of close frames.
 */
#include "frame_writer.h"

#include "posix/random_bytes.h"

namespace hallnet {
namespace {

void AppendBigEndian(std::string& out, std::uint64_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}

constexpr std::size_t kMaskSize = 4;

}  // namespace

std::size_t ClientFrameSize(std::size_t payloadSize) {
  // Example: a 100-byte payload gives 2+0+4+100=106 bytes, 300 gives 2+2+4+300=308, and 70000
  // gives 2+8+4+70000=70014.
  std::size_t length = payloadSize < 126 ? 0 : payloadSize <= 0xFFFF ? 2 : 8;
  return 2 + length + kMaskSize + payloadSize;
}

bool AppendClientFrame(std::string& out, std::uint8_t opcode, std::string_view payload) {
  constexpr unsigned char kFinal = 0x80;
  constexpr unsigned char kMasked = 0x80;
  unsigned char mask[kMaskSize];
  // The mask is drawn before anything is appended, so a failure leaves out unchanged.
  if (!posix::RandomBytes(mask, sizeof mask)) return false;
  out.reserve(out.size() + ClientFrameSize(payload.size()));
  out.push_back(static_cast<char>(kFinal | opcode));
  std::uint64_t size = payload.size();
  if (size < 126) {
    out.push_back(static_cast<char>(kMasked | size));
  } else if (size <= 0xFFFF) {
    out.push_back(static_cast<char>(kMasked | 126));
    AppendBigEndian(out, size, 2);
  } else {
    out.push_back(static_cast<char>(kMasked | 127));
    AppendBigEndian(out, size, 8);
  }
  out.append(reinterpret_cast<const char*>(mask), sizeof mask);
  for (std::size_t i = 0; i < payload.size(); ++i) {
    // Each payload byte is XORed with the mask byte at its position modulo four.
    out.push_back(static_cast<char>(static_cast<unsigned char>(payload[i]) ^ mask[i % 4]));
  }
  return true;
}

std::string ClosePayload(std::uint16_t code) {
  std::string payload;
  // Example: code 1000 becomes the bytes 0x03 0xE8.
  AppendBigEndian(payload, code, 2);
  return payload;
}

}  // namespace hallnet
