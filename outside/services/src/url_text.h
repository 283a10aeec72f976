// Texts of a request target as the services read them: percent escapes and the query.
#pragma once

#include <optional>
#include <string>

#include "script.h"

namespace services {

// The text with each %XX replaced by its byte (and, in a query, '+' by a space); nothing when an
// escape is not two hex digits.
std::optional<std::string> PercentDecoded(const std::string& text, bool plusIsSpace);

// "a=1&b=&c" as (a, 1), (b, ""), (c, ""), each name and value decoded; a pair that cannot be
// decoded is left out.
QueryParameters ParseQuery(const std::string& query);

}  // namespace services
