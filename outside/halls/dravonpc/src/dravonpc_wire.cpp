/*
 * Frames messages with a 12-byte little-endian header of version, flags and body length, and
 * splits an incoming byte stream back into such frames. A 16-character "datastr" in a sent message
 * becomes the key that enciphers later outgoing bodies and deciphers incoming ones flagged 0x10;
 * the frame carrying it is built before the key is stored.
 */
#include "dravonpc_wire.h"

#include <cstdint>

#include "support/crypto/aes_cipher.h"

namespace dravonpc_hall {
namespace {

constexpr std::size_t kHeader = 12;
constexpr std::uint32_t kVersion = 1000;
constexpr std::uint32_t kEnciphered = 0x10;

void PutWord(std::string& out, std::uint32_t value) {
  // Lowest byte first: 1000 is written as E8 03 00 00.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::uint32_t WordAt(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

}  // namespace

std::string DravonPcWire::Encode(const nlohmann::json& message, bool plain) {
  const std::string text = message.is_string() ? message.get<std::string>() : message.dump();
  std::string body = text;
  std::uint32_t flags = 0;
  if (!plain && !key_.empty()) {
    // Room for whole 16-byte blocks, so 20 bytes get 32; the body is then cut to the length the
    // cipher reports, or emptied when it reports none.
    body.assign((text.size() + 15) / 16 * 16, '\0');
    const int length = GAMELAUNCHER::AesEncrypt(key_.c_str(), text.data(), static_cast<int>(text.size()), body.data(), false);
    body.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    flags = kEnciphered;
  }
  std::string frame;
  PutWord(frame, kVersion);
  PutWord(frame, flags);
  PutWord(frame, static_cast<std::uint32_t>(body.size()));
  // The key handed out holds for what follows.
  if (message.is_object() && message.contains("datastr") && message["datastr"].is_string() &&
      message["datastr"].get<std::string>().size() == 16) {
    key_ = message["datastr"].get<std::string>();
  }
  return frame + body;
}

std::vector<nlohmann::json> DravonPcWire::Feed(std::string_view bytes) {
  std::vector<nlohmann::json> records;
  pending_.append(bytes);
  while (pending_.size() >= kHeader) {
    const std::uint32_t version = WordAt(pending_, 0);
    const std::uint32_t flags = WordAt(pending_, 4);
    const std::size_t length = WordAt(pending_, 8);
    // An incomplete frame stays in pending_ until later calls bring the rest; one call may yield
    // several records.
    if (pending_.size() < kHeader + length) break;
    std::string body = pending_.substr(kHeader, length);
    pending_.erase(0, kHeader + length);
    if ((flags & kEnciphered) != 0 && !key_.empty()) {
      std::string plain(body.size(), '\0');
      const int got = GAMELAUNCHER::AesDecrypt(key_.c_str(), body.data(), static_cast<int>(body.size()), plain.data(), false);
      // Deciphered text ends at its first zero byte, which drops any zero padding.
      body = got > 0 ? plain.substr(0, plain.find('\0')) : "";
    }
    records.push_back({{"text", body}, {"flags", flags}, {"version", version}});
  }
  return records;
}

}  // namespace dravonpc_hall
