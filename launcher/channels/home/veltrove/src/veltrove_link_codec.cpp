#include "channels/home/veltrove/veltrove_link_codec.h"

#include <algorithm>

#include "channels/home/veltrove/veltrove_settings.h"
#include "support/crypto/aes_cipher.h"
#include "support/text/base64_codecs.h"
#include "support/text/json_object_end.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::size_t kBlock = 16;

std::size_t WholeBlocks(std::size_t length) { return (length + kBlock - 1) / kBlock * kBlock; }

}  // namespace

std::string EncodeVeltroveMessage(const std::string& key, const std::string& json) {
  if (json.empty() || WholeBlocks(json.size()) > kVeltroveMaxOutgoing) return "";
  std::string cipher(WholeBlocks(json.size()), '\0');
  const int length = AesEncrypt(key.c_str(), json.data(), static_cast<int>(json.size()), cipher.data(), false);
  if (length <= 0) return "";
  return Base64EncodeString(cipher, false);
}

bool IsVeltroveProbe(char byte) { return byte < '1' || byte > '9'; }

VeltroveMessageReader::VeltroveMessageReader(std::string key) : key_(std::move(key)) {}

std::string VeltroveMessageReader::DecipherHeld(std::size_t length) const {
  std::string plain(length, '\0');
  const int got = AesDecrypt(key_.c_str(), pending_.data(), static_cast<int>(length), plain.data(), false);
  plain.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return plain;
}

std::vector<VeltroveIncoming> VeltroveMessageReader::Feed(std::string_view bytes) {
  std::vector<VeltroveIncoming> incoming;
  pending_.append(bytes);
  while (!pending_.empty()) {
    if (pending_.size() < kBlock) {
      // A byte alone is the probe; anything longer waits for its first block.
      if (pending_.size() == 1 && IsVeltroveProbe(pending_[0])) {
        incoming.push_back({true, ""});
        pending_.clear();
      }
      break;
    }
    const std::string first = DecipherHeld(kBlock);
    if (first.empty() || first[0] != '{') {
      if (IsVeltroveProbe(pending_[0])) incoming.push_back({true, ""});
      pending_.erase(0, 1);
      continue;
    }
    const std::string plain = DecipherHeld(std::min(pending_.size(), kVeltroveMaxIncoming) / kBlock * kBlock);
    const std::string_view text(plain.data(), std::min(plain.find('\0'), plain.size()));
    const std::size_t end = JsonObjectEnd(text);
    if (end != std::string_view::npos) {
      // The line end the hall's writer may add, and the padding, belong to this message.
      const std::size_t tail = text.find_first_not_of(" \t\r\n", end);
      incoming.push_back({false, std::string(text.substr(0, end))});
      pending_.erase(0, WholeBlocks(tail == std::string_view::npos ? text.size() : tail));
      continue;
    }
    if (text.size() < plain.size()) {
      // Padding came before the object ended: no message of ours to find in these blocks.
      pending_.erase(0, WholeBlocks(text.size() + 1));
      continue;
    }
    if (pending_.size() >= kVeltroveMaxIncoming) pending_.clear();
    break;
  }
  return incoming;
}

}  // namespace GAMELAUNCHER
