// Routes that take only multipart forms signed as the WangYou account service checks them: the
// MD5 of the fields but "sign" in byte order of their names ("name=value" joined by "&"),
// followed by the key, as 32 lower-case hex digits, in the field "sign"; and a "ts" field within
// a few minutes of the service's clock (unless the route takes untimed forms).
#pragma once

#include <string>

namespace services {

struct FormSign {
  std::string key;
  bool timed = true;  // false: a form without "ts" (the mobile game's token check) is taken too
};

// A decimal Unix time within a few minutes of the service's clock.
bool SentTimeIsNear(const std::string& seconds);

// True when body is a multipart form whose "sign" and "ts" fields hold as above.
bool FormSignHolds(const FormSign& check, const std::string& body);

}  // namespace services
