/*
 * Codec for the R2Games link. Outgoing messages are AES-CBC enciphered with the fixed key and IV,
 * base64-encoded and ended by a TAB. Incoming bytes are cut into frames at TABs by a delimited
 * reader. Each frame is logged as a heartbeat, as deciphered text, or raw and flagged
 * undecipherable. Reset replaces the reader, so no partial frame carries over from one link to the
 * next.
 */
#include "r2games_wire.h"

#include "support/text/base64.h"
#include "support/text/base64_codecs.h"

namespace r2games_hall {
namespace {

constexpr char kIvHex[] = "c2a0e6b4d19f3c7a8e5b20d6f4a1c93e";
constexpr std::size_t kMostFrame = 65536;

}  // namespace

// The hex constants are converted and dereferenced without a check.
R2GamesWire::R2GamesWire()
    : key_(*GAMELAUNCHER::AesBytesFromHex(kAppKeyHex)),
      iv_(*GAMELAUNCHER::AesBytesFromHex(kIvHex)) {
  Reset();
}

// A new reader splits on TAB, with frames held to 65536 bytes.
void R2GamesWire::Reset() { reader_.emplace('\t', kMostFrame); }

std::string R2GamesWire::Encode(const nlohmann::json& message, bool plain) {
  const std::string text = message.is_string() ? message.get<std::string>() : message.dump();
  if (plain) return text;
  const std::optional<std::string> cipher = GAMELAUNCHER::AesEncryptPkcs7(key_, iv_, text);
  // If enciphering gives nothing, the message goes out as an empty payload and its TAB.
  return GAMELAUNCHER::Base64EncodeString(cipher.value_or(""), false) + "\t";
}

std::optional<std::string> R2GamesWire::Decipher(const std::string& base64) const {
  std::optional<std::string> plain = GAMELAUNCHER::AesDecryptBlocks(key_, iv_, GAMELAUNCHER::Base64().Decode(base64));
  if (!plain) return std::nullopt;
  // A PKCS#7 check: the last byte n must be 1 to 16, and each of the last n bytes must equal n.
  // For example, a text ending in three 0x03 bytes loses those three.
  const std::size_t padding = static_cast<unsigned char>(plain->back());
  if (padding < 1 || padding > 16 || plain->find_first_not_of(static_cast<char>(padding), plain->size() - padding) !=
                                         std::string::npos) {
    return std::nullopt;
  }
  plain->resize(plain->size() - padding);
  return plain;
}

std::vector<nlohmann::json> R2GamesWire::Feed(std::string_view bytes) {
  std::vector<nlohmann::json> records;
  for (const std::string& frame : reader_->Feed(bytes).frames) {
    // The heartbeat frame is kept apart, because it would never decipher.
    if (frame == "h") {
      records.push_back({{"text", "h"}, {"heartbeat", true}});
    } else if (std::optional<std::string> text = Decipher(frame)) {
      records.push_back({{"text", *text}});
    } else {
      records.push_back({{"text", frame}, {"undecipherable", true}});
    }
  }
  return records;
}

}  // namespace r2games_hall
