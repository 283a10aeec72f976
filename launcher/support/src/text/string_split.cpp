/*
 * Splits text at each delimiter and appends the pieces to out without clearing it. The pieces are
 * optionally trimmed by the narrow or wide trim helpers. Empty pieces are kept, so n delimiters
 * always give n + 1 pieces: "a,,b" gives "a", "", "b", and "" gives one empty piece.
 */
#include "support/text/string_split.h"

#include "support/text/string_trim.h"

namespace GAMELAUNCHER {
namespace {

template <class Text, class Trim>
void Split(const Text& text, typename Text::value_type delimiter, bool trim, std::vector<Text>& out, Trim trimmer) {
  std::size_t start = 0;
  // Running to i == size closes the last piece at the end of the text.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == delimiter) {
      Text piece = text.substr(start, i - start);
      if (trim) trimmer(piece);
      out.push_back(std::move(piece));
      start = i + 1;
    }
  }
}

}  // namespace

void SplitA(const std::string& text, char delimiter, bool trim, std::vector<std::string>& out) {
  Split(text, delimiter, trim, out, [](std::string& piece) {
    TrimLeft(piece);
    TrimRight(piece);
  });
}

void SplitW(const std::wstring& text, wchar_t delimiter, bool trim, std::vector<std::wstring>& out) {
  Split(text, delimiter, trim, out, [](std::wstring& piece) { TrimInPlaceW(piece); });
}

std::vector<std::wstring> SplitString(const std::wstring& text, wchar_t delimiter) {
  std::vector<std::wstring> pieces;
  SplitW(text, delimiter, true, pieces);
  return pieces;
}

std::vector<std::string> SplitStringA(const std::string& text, char delimiter) {
  std::vector<std::string> pieces;
  SplitA(text, delimiter, true, pieces);
  return pieces;
}

}  // namespace GAMELAUNCHER
