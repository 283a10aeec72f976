/*
 * Codec for the Veltrove link. Outgoing messages are raw AES ciphertext under the link key, with
 * the last block zero-filled. Incoming bytes pile up in pending_ and are peeled off in three
 * forms: plain JSON objects, a lone plain "0", or base64 ciphertext that is deciphered a block at
 * a time until a whole JSON object appears. Anything left over waits for the next Feed, and Reset
 * empties it.
 */
#include "veltrove_wire.h"

#include "support/crypto/aes_cipher.h"
#include "support/text/base64_bytes.h"
#include "support/text/json_object_end.h"

namespace veltrove_hall {
namespace {

// The key the launcher of channel 2728 holds.
constexpr char kLinkKey[] = "vT7q2LmX9rPa4KdE";
constexpr std::size_t kBlock = 16;
// That is 640 blocks, so a base64 message longer than 10240 deciphered bytes is never taken.
constexpr std::size_t kMostBlocks = 10240 / kBlock;

// Base64 length without line breaks, for example 16 bytes gives 24 characters.
std::size_t Base64Length(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

}  // namespace

std::string VeltroveWire::Encode(const nlohmann::json& message, bool plain) {
  const std::string text = message.is_string() ? message.get<std::string>() : message.dump();
  if (plain) return text;
  // The buffer is rounded up to whole blocks, so 20 bytes of text take 32. A text of exactly 16
  // bytes gets no extra block.
  std::string cipher((text.size() + kBlock - 1) / kBlock * kBlock, '\0');
  const int length = GAMELAUNCHER::AesEncrypt(kLinkKey, text.data(), static_cast<int>(text.size()), cipher.data(), false);
  cipher.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return cipher;
}

std::string VeltroveWire::DecipherBase64Blocks(std::size_t blocks) const {
  const std::size_t chars = Base64Length(blocks * kBlock);
  std::string bytes(chars, '\0');
  int count = 0;
  GAMELAUNCHER::Base64DecodeBytes(pending_.data(), static_cast<int>(chars), bytes.data(), &count);
  // Fewer decoded bytes than the blocks need means no whole message yet.
  if (static_cast<std::size_t>(count) < blocks * kBlock) return "";
  std::string plain(blocks * kBlock, '\0');
  const int got = GAMELAUNCHER::AesDecrypt(kLinkKey, bytes.data(), static_cast<int>(plain.size()), plain.data(), false);
  if (got <= 0) return "";
  // Cut at the first NUL, which removes the zero padding.
  return plain.substr(0, plain.find('\0'));
}

std::vector<nlohmann::json> VeltroveWire::Feed(std::string_view bytes) {
  std::vector<nlohmann::json> records;
  pending_.append(bytes);
  while (!pending_.empty()) {
    if (pending_[0] == '{') {
      const std::size_t end = GAMELAUNCHER::JsonObjectEnd(pending_);
      if (end == std::string::npos) break;
      // A newline right after a plain object is taken with it.
      const std::size_t next = pending_.size() > end && pending_[end] == '\n' ? end + 1 : end;
      records.push_back({{"text", pending_.substr(0, next)}, {"plain", true}});
      pending_.erase(0, next);
      continue;
    }
    // Under 24 characters there cannot be a single base64 block yet, so the bytes wait. The one
    // exception is a lone "0", which is taken as the plain notice.
    if (pending_.size() < Base64Length(kBlock)) {
      if (pending_ == "0") {
        records.push_back({{"text", "0"}, {"plain", true}});
        pending_.clear();
      }
      break;
    }
    // The first block decides. If it does not decipher to text starting with '{', one byte is
    // taken as plain, for example a "0" sent just before a base64 message.
    if (DecipherBase64Blocks(1).rfind('{', 0) != 0) {
      // The plain "0" before a message, or a byte that starts nothing.
      records.push_back({{"text", pending_.substr(0, 1)}, {"plain", true}});
      pending_.erase(0, 1);
      continue;
    }
    bool whole = false;
    // Each try deciphers from the front again with one more block, until the text holds a whole
    // JSON object. The base64 of exactly those blocks is then consumed.
    for (std::size_t blocks = 1; blocks <= kMostBlocks && Base64Length(blocks * kBlock) <= pending_.size(); ++blocks) {
      const std::string text = DecipherBase64Blocks(blocks);
      if (GAMELAUNCHER::JsonObjectEnd(text) == std::string::npos) continue;
      records.push_back({{"text", text}});
      pending_.erase(0, Base64Length(blocks * kBlock));
      whole = true;
      break;
    }
    // No closed object among the blocks already here means waiting for more bytes.
    if (!whole) break;
  }
  return records;
}

}  // namespace veltrove_hall
