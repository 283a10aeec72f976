/*
 * Checks a url-encoded body by rebuilding the signed text from the key and the named fields'
 * values, then comparing the MD5 hex of that text with the body's signature field.
 */
#include "concat_sign.h"

#include <cctype>
#include <map>

#include "form_sign.h"
#include "md5_hex.h"
#include "url_text.h"

namespace services {

bool ConcatSignHolds(const ConcatSign& check, const std::string& body) {
  std::map<std::string, std::string> fields;
  // emplace keeps the first value when a field name repeats.
  for (const auto& [name, value] : ParseQuery(body)) fields.emplace(name, value);
  const auto signature = fields.find("signature");
  const auto timestamp = fields.find("timestamp");
  // Without a signature, or with a timestamp that SentTimeIsNear refuses, the body fails before
  // any hashing.
  if (signature == fields.end() || timestamp == fields.end() || !SentTimeIsNear(timestamp->second)) return false;
  std::string text = check.key;
  for (const std::string& name : check.fields) {
    // A named field missing from the body adds nothing to the text.
    std::string value = fields.count(name) ? fields.at(name) : "";
    if (check.lowerCase.count(name)) {
      for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    text += value;
  }
  return signature->second == Md5Hex(text);
}

}  // namespace services
