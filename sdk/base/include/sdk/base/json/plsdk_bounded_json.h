// Every JSON text the SDK reads from a file or a reply goes through here, with a limit on how
// deep it nests: the library copies, compares and writes values by recursion, so a text nested
// some ten thousand levels would overflow the stack wherever the value is used. Such a text is
// refused while it is read, and its reader treats it as corrupt.
#pragma once

#include <cstddef>
#include <istream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace PelmorSDKPC {

// Far past anything the SDK or its services write, far short of what the recursion can take.
inline constexpr std::size_t kPLSDKJsonDepthLimit = 128;

// Thrown for a text whose arrays and objects nest deeper than the limit.
class PLSDKJsonTooDeep : public std::runtime_error {
 public:
  PLSDKJsonTooDeep();
};

// How much of a stream is read: all of it (as nlohmann::json::parse), or its first value, leaving
// what follows (as operator>>).
enum class PLSDKJsonExtent { WholeText, FirstValue };

// Throws the library's parse errors, and PLSDKJsonTooDeep past the limit.
nlohmann::json parseBoundedJson(const std::string& text);
nlohmann::json parseBoundedJson(std::istream& in, PLSDKJsonExtent extent = PLSDKJsonExtent::WholeText);

// Reads the stream's first value into document: when it throws, the document holds what was read
// before the error (a member whose value was cut holds as much of it as was read).
void parseBoundedJsonInto(std::istream& in, nlohmann::json& document);

}  // namespace PelmorSDKPC
