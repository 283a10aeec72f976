// Where an address keeps its user and password: "scheme://user:password@host/...".
#pragma once

#include <cstddef>
#include <string_view>

namespace GAMELAUNCHER {

struct UserPart {
  std::size_t begin = 0;
  std::size_t end = 0;  // where its "@" stands
};

// The user part of the address whose authority starts at `from` (just after "://") and may run up
// to `end`: up to the last "@" before the path, query or fragment. An empty one counts as none.
template <typename Char>
bool FindUserPart(std::basic_string_view<Char> text, std::size_t from, std::size_t end, UserPart& part) {
  std::size_t at = std::basic_string_view<Char>::npos;
  for (std::size_t i = from; i < end; ++i) {
    const Char c = text[i];
    if (c == Char('/') || c == Char('?') || c == Char('#') || c == Char('\\') || c <= Char(' ')) break;
    if (c == Char('@')) at = i;
  }
  if (at == std::basic_string_view<Char>::npos || at == from) return false;
  part = {from, at};
  return true;
}

}  // namespace GAMELAUNCHER
