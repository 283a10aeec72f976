// Routes that take only requests whose parameters carry an MD5 sign under a key, as a mobile
// account service and its anti-addiction service check every call:
// - sortedFields: the multipart form's fields but "sign", sorted by name, joined as name=value
//   with "&", followed directly by the key;
// - bodyBefore: a form-encoded body's text before "&sign=", followed directly by the key.
// The sign is 32 lower-case hex digits.
#pragma once

#include <string>

namespace services {

struct Md5Sign {
  enum class Over { SortedFields, BodyBefore };
  Over over = Over::SortedFields;
  std::string key;
};

// True when the body is signed as the rule says.
bool Md5SignHolds(const Md5Sign& rule, const std::string& body);

}  // namespace services
