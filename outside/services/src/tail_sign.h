// Routes that take only form bodies signed at their end, as the mobile game's anti-addiction
// service checks them: what follows the body's last "&sign=" is the MD5 (32 lower-case hex
// digits) of the text before it followed directly by the key.
#pragma once

#include <string>

namespace services {

struct TailSign {
  std::string key;
};

bool TailSignHolds(const TailSign& check, const std::string& body);

}  // namespace services
