/*
 * Checks MD5 signs of two kinds, chosen by the rule: over a multipart form's sorted fields, or
 * over a form-encoded body's text before its last "&sign=". Both build the signed text, append the
 * key and compare through SameText.
 */
#include "md5_sign.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <map>
#include <string_view>

namespace services {
namespace {

std::string Md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr)) return "";
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 15];
  }
  return hex;
}

// An empty expected digest, which Md5Hex gives on failure, never matches; CRYPTO_memcmp takes the
// same time wherever the bytes differ.
bool SameText(const std::string& sent, const std::string& expected) {
  return !expected.empty() && sent.size() == expected.size() &&
         CRYPTO_memcmp(sent.data(), expected.data(), expected.size()) == 0;
}

// The text fields of a multipart body, whose first line is "--" and the boundary; false when the
// body is not one.
bool MultipartFields(const std::string& body, std::map<std::string, std::string>& fields) {
  const size_t firstLine = body.find("\r\n");
  if (body.compare(0, 2, "--") != 0 || firstLine == std::string::npos) return false;
  const std::string delimiter = "\r\n" + body.substr(0, firstLine);
  size_t part = firstLine + 2;
  while (true) {
    const size_t headersEnd = body.find("\r\n\r\n", part);
    const size_t partEnd = body.find(delimiter, part);
    // Any malformed part fails the whole body, so a sign is checked only over a form read to its
    // closing delimiter.
    if (headersEnd == std::string::npos || partEnd == std::string::npos || headersEnd > partEnd) return false;
    const std::string_view headers(body.data() + part, headersEnd - part);
    const size_t nameAt = headers.find("name=\"");
    if (nameAt == std::string_view::npos) return false;
    const size_t nameEnd = headers.find('"', nameAt + 6);
    if (nameEnd == std::string_view::npos) return false;
    // A name sent twice keeps its last value.
    fields[std::string(headers.substr(nameAt + 6, nameEnd - nameAt - 6))] =
        body.substr(headersEnd + 4, partEnd - headersEnd - 4);
    part = partEnd + delimiter.size();
    if (body.compare(part, 2, "--") == 0) return true;
    // After a delimiter comes either "--", marking the last one, or a line end before the next
    // part.
    if (body.compare(part, 2, "\r\n") != 0) return false;
    part += 2;
  }
}

// The map orders names bytewise, so parts b=2 then a=1 are hashed as "a=1&b=2" plus the key,
// whatever order they came in.
bool SortedFieldsSigned(const std::string& key, const std::string& body) {
  std::map<std::string, std::string> fields;
  if (!MultipartFields(body, fields)) return false;
  const auto sign = fields.find("sign");
  if (sign == fields.end()) return false;
  std::string text;
  for (const auto& [name, value] : fields) {
    if (name == "sign") continue;
    if (!text.empty()) text += '&';
    text += name + "=" + value;
  }
  return SameText(sign->second, Md5Hex(text + key));
}

bool BodyBeforeSigned(const std::string& key, const std::string& body) {
  // rfind takes the last "&sign=": what follows it is the sign, and everything before it, any
  // earlier "&sign=" included, is signed.
  const size_t at = body.rfind("&sign=");
  if (at == std::string::npos) return false;
  return SameText(body.substr(at + 6), Md5Hex(body.substr(0, at) + key));
}

}  // namespace

bool Md5SignHolds(const Md5Sign& rule, const std::string& body) {
  return rule.over == Md5Sign::Over::SortedFields ? SortedFieldsSigned(rule.key, body)
                                                  : BodyBeforeSigned(rule.key, body);
}

}  // namespace services
