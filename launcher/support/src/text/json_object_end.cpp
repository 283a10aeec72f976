/*
 * Finds where the leading JSON object ends and returns the index one past its closing brace. It
 * returns npos if the text does not start with '{' after whitespace, or never closes. Braces and
 * brackets share one depth counter, and characters inside strings are ignored. Example: "
 * {\"a\":[1]} x" gives 11.
 */
#include "support/text/json_object_end.h"

namespace GAMELAUNCHER {

std::size_t JsonObjectEnd(std::string_view text) {
  std::size_t at = text.find_first_not_of(" \t\r\n");
  if (at == std::string_view::npos || text[at] != '{') return std::string_view::npos;
  int depth = 0;
  bool inString = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so \" does not end the string.
        ++at;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      if (--depth == 0) return at + 1;
    }
  }
  return std::string_view::npos;
}

}  // namespace GAMELAUNCHER
