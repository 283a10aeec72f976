// Where a JSON object that a text starts with ends, for links that carry JSON without a length or
// a terminator: the braces are counted outside strings, escapes inside them skipped.
#pragma once

#include <cstddef>
#include <string_view>

namespace GAMELAUNCHER {

// The position just past the brace that closes the object the text starts with (white space
// before it is skipped); npos when the text does not start with "{" or ends first.
std::size_t JsonObjectEnd(std::string_view text);

}  // namespace GAMELAUNCHER
