// Routes that take only requests signed over their body: a header that holds the HMAC-SHA256 of
// the body's bytes under a key, as 64 lower-case hex digits (as a server-to-server tracking
// service checks its posts).
#pragma once

#include <string>

namespace services {

struct BodySignature {
  std::string header;  // compared without case
  std::string key;
};

// True when value is the signature of body under the key.
bool SignatureHolds(const BodySignature& signature, const std::string& value, const std::string& body);

}  // namespace services
