/*
 * Matches file names against a FindFirstFileW pattern by Windows rules. Compile turns the pattern
 * into one token per character, and MatchesPattern fills a table from the ends of both pattern and
 * case-folded name back to the start.
 */
#include "internal/files/wildcard.h"

#include <vector>

#include "internal/text/utf.h"
#include "posix/ascii_case.h"

namespace win32_impl {
namespace {

enum class Token { Literal, Star, StarToLastDot, AnyOrDotEnd, DotOrEnd };

struct Piece {
  Token token;
  wchar_t literal;
};

std::vector<Piece> Compile(const std::wstring& pattern) {
  std::vector<Piece> pieces;
  for (size_t i = 0; i < pattern.size(); ++i) {
    wchar_t c = pattern[i];
    // Past the pattern's end, next is L'\0', which lets a final '.' be treated as DotOrEnd.
    wchar_t next = i + 1 < pattern.size() ? pattern[i + 1] : L'\0';
    if (c == L'?') {
      pieces.push_back({Token::AnyOrDotEnd, c});
    } else if (c == L'*') {
      // A '*' directly followed by '.' becomes StarToLastDot, so in "*.txt" the star stops before
      // the name's last dot.
      pieces.push_back({next == L'.' ? Token::StarToLastDot : Token::Star, c});
    } else if (c == L'.' && (next == L'\0' || next == L'*' || next == L'?')) {
      pieces.push_back({Token::DotOrEnd, c});
    } else {
      pieces.push_back({Token::Literal, c});
    }
  }
  return pieces;
}

}  // namespace

bool HasWildcards(const std::wstring& name) { return name.find_first_of(L"*?") != std::wstring::npos; }

bool MatchesPattern(const std::wstring& pattern, const std::wstring& name) {
  // "*.*" is matched as "*", so names without any dot match it too.
  std::vector<Piece> pieces = Compile(pattern == L"*.*" ? std::wstring(L"*") : pattern);
  std::wstring folded = FoldCase(name);
  const size_t n = folded.size();
  size_t lastDot = folded.find_last_of(L'.');
  // matches[p][i]: pieces from p on match the name from i on; filled from the end.
  std::vector<std::vector<char>> matches(pieces.size() + 1, std::vector<char>(n + 1, 0));
  // Only the empty rest of a name matches the empty rest of the pattern; every other cell starts
  // false.
  matches[pieces.size()][n] = 1;
  // Rows run from the last piece back, each reading row p + 1; a star also reads its own row at i
  // + 1, which is already filled because i runs downward.
  for (size_t p = pieces.size(); p-- > 0;) {
    const Piece& piece = pieces[p];
    // The piece's letter is lowered the same ASCII way as the folded name, so "A" in a pattern
    // matches "a".
    wchar_t literal = posix::AsciiLower(piece.literal);
    for (size_t i = n + 1; i-- > 0;) {
      const std::vector<char>& rest = matches[p + 1];
      bool atEnd = i == n;
      bool result = false;
      switch (piece.token) {
        case Token::Literal:
          result = !atEnd && folded[i] == literal && rest[i + 1];
          break;
        case Token::Star:
          result = rest[i] || (!atEnd && matches[p][i + 1]);
          break;
        case Token::StarToLastDot:
          // Takes characters up to, not past, the last dot (all of them when no dot follows).
          result = rest[i] || (!atEnd && (lastDot == std::wstring::npos || i < lastDot) && matches[p][i + 1]);
          break;
        case Token::AnyOrDotEnd:
          // At a dot or the end, '?' consumes nothing, so "ab?" matches "ab"; elsewhere it takes
          // exactly one character.
          result = (atEnd || folded[i] == L'.') ? rest[i] : rest[i + 1];
          break;
        case Token::DotOrEnd:
          // So "a." matches "a" at the end, and also matches a name whose next character is a dot.
          result = atEnd ? rest[i] : (folded[i] == L'.' && rest[i + 1]);
          break;
      }
      matches[p][i] = result;
    }
  }
  return matches[0][0];
}

}  // namespace win32_impl
