#include "init_text_record.h"

#include <openssl/sha.h>

#include <algorithm>

namespace lenovo_sdk {
namespace {

constexpr char kKeyStart[] = "\"key\":\"";

std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : digest) {
    hex += digits[byte >> 4];
    hex += digits[byte & 0x0F];
  }
  return hex;
}

}  // namespace

nlohmann::json DescribeInitText(const std::string& text) {
  const size_t start = text.find(kKeyStart);
  if (start == std::string::npos) return {{"text", text}};
  // The launcher writes the members without escaping, so the value ends at the next quote (or,
  // in a cut text, with the text).
  const size_t from = start + sizeof kKeyStart - 1;
  const size_t end = std::min(text.find('"', from), text.size());
  const std::string key = text.substr(from, end - from);
  return {{"text", text.substr(0, from) + "***" + text.substr(end)},
          {"keyLength", key.size()},
          {"keySha256", Sha256Hex(key)}};
}

}  // namespace lenovo_sdk
