// Request and response texts as the services log them: secrets masked with maskSecret.
#pragma once

#include <map>
#include <string>

namespace PelmorSDKPC {

// "name: value, " per header in map order; the Authorization header keeps only its scheme word
// ("Bearer ") in the clear, and key headers are masked whole.
std::string headersForLog(const std::map<std::string, std::string>& headers);

// A JSON body with the string values of secret members (tokens, codes, nonces, keys, passwords,
// secrets; at any depth, names compared without case) masked; a body that is not JSON as its size
// only, since it cannot be searched for them.
std::string bodyForLog(const std::string& body);

}  // namespace PelmorSDKPC
