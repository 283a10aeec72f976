#include "channels/home/veltrove/veltrove_link_codec.h"

#include <algorithm>

#include "channels/home/veltrove/veltrove_settings.h"
#include "support/crypto/aes_cipher.h"
#include "support/text/base64_codecs.h"
#include "support/text/json_object_end.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::size_t kBlock = 16;
constexpr char kBlanks[] = " \t\r\n";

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

std::string VeltroveMessageReader::Decipher(std::size_t at, std::size_t length) const {
  std::string plain(length, '\0');
  const int got = AesDecrypt(key_.c_str(), held_.data() + at, static_cast<int>(length), plain.data(), false);
  plain.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return plain;
}

VeltroveMessageReader::Found VeltroveMessageReader::MessageAt(std::size_t at) const {
  const std::size_t rest = held_.size() - at;
  if (rest < kBlock) return {Start::kShort, 0, {}};
  const std::string first = Decipher(at, kBlock);
  const std::size_t lead = first.find_first_not_of(kBlanks);
  if (first.empty() || (lead != std::string::npos && first[lead] != '{')) return {};
  const std::string plain = Decipher(at, std::min(rest, kVeltroveMaxIncoming) / kBlock * kBlock);
  const std::string_view text(plain.data(), std::min(plain.find('\0'), plain.size()));
  const std::size_t end = JsonObjectEnd(text);
  if (end != std::string_view::npos) {
    const std::size_t begin = text.find('{');
    // The line end the hall's writer may add, and the padding, belong to this message.
    const std::size_t tail = text.find_first_not_of(kBlanks, end);
    return {Start::kWhole, WholeBlocks(tail == std::string_view::npos ? text.size() : tail),
            std::string(text.substr(begin, end - begin))};
  }
  // Padding before the object ended, or no end within the bound: no message of the hall.
  if (text.size() < plain.size() || rest >= kVeltroveMaxIncoming) return {};
  return {Start::kOpen, 0, {}};
}

std::vector<VeltroveIncoming> VeltroveMessageReader::Feed(std::string_view bytes) {
  std::vector<VeltroveIncoming> incoming;
  if (bytes.size() == 1) {
    // The hall's probe is a write of its own: answered at once, whatever waits for its rest.
    if (IsVeltroveProbe(bytes[0])) incoming.push_back({true, ""});
    return incoming;
  }
  const std::size_t readStart = held_.size();
  held_.append(bytes);
  std::size_t at = 0;
  while (at < held_.size()) {
    const std::size_t rest = held_.size() - at;
    if (rest == 1 && IsVeltroveProbe(held_[at])) {
      // A probe joined after what came before it.
      incoming.push_back({true, ""});
      break;
    }
    Found found = MessageAt(at);
    if (found.start == Start::kWhole) {
      incoming.push_back({false, std::move(found.json)});
      at += found.length;
      continue;
    }
    if (found.start == Start::kOpen || found.start == Start::kShort) {
      held_.erase(0, at);
      return incoming;
    }
    if (IsVeltroveProbe(held_[at])) {
      // A probe joined in front of a message.
      const Start next = MessageAt(at + 1).start;
      if (next == Start::kWhole || next == Start::kOpen) {
        incoming.push_back({true, ""});
        ++at;
        continue;
      }
    }
    if (at >= readStart) break;
    // What an earlier read left was no message: this read starts afresh.
    at = readStart;
  }
  held_.clear();
  return incoming;
}

}  // namespace GAMELAUNCHER
