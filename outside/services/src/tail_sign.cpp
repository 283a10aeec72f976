#include "tail_sign.h"

#include "md5_hex.h"

namespace services {

bool TailSignHolds(const TailSign& check, const std::string& body) {
  const std::size_t at = body.rfind("&sign=");
  if (at == std::string::npos) return false;
  const std::string expected = Md5Hex(body.substr(0, at) + check.key);
  return !expected.empty() && body.substr(at + 6) == expected;
}

}  // namespace services
