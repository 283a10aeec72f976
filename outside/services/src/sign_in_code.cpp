#include "sign_in_code.h"

#include <openssl/crypto.h>

#include <nlohmann/json.hpp>

#include "hmac_hex.h"

namespace services {
namespace {

std::string StringMember(const nlohmann::json& object, const char* name) {
  const auto member = object.find(name);
  return member != object.end() && member->is_string() ? member->get<std::string>() : std::string();
}

}  // namespace

std::string CodeFor(const std::string& key, const std::string& nonce) { return "code-" + HmacSha256Hex(key, nonce); }

bool CodeFitsNonce(const CodeCheck& check, const std::string& body) {
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (!json.is_object()) return false;
  const std::string code = StringMember(json, "code");
  const std::string expected = CodeFor(check.key, StringMember(json, "nonce"));
  return code.size() == expected.size() && CRYPTO_memcmp(code.data(), expected.data(), expected.size()) == 0;
}

}  // namespace services
