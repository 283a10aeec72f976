// Routes that take only url-encoded forms signed as the KOVEX account service checks them: the
// field "signature" is the MD5 (32 lower-case hex digits) of the key followed at once by the
// named fields' decoded values in the given order, some in small letters; and the field
// "timestamp" is within a few minutes of the service's clock.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace services {

struct ConcatSign {
  std::string key;
  std::vector<std::string> fields;
  std::set<std::string> lowerCase;
};

bool ConcatSignHolds(const ConcatSign& check, const std::string& body);

}  // namespace services
