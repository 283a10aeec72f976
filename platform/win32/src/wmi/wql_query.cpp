/*
 * Recognises a single query form, "SELECT * FROM name", with keywords in any letter case and any
 * whitespace between tokens. A Reader moves one cursor from left to right, and ParseSelectAll
 * takes each token in order, refusing anything left over.
 */
#include "internal/wmi/wql_query.h"

#include <cwctype>

#include "internal/text/utf.h"

namespace win32_impl {
namespace {

class Reader {
 public:
  explicit Reader(const std::wstring& text) : text_(text) {}

  bool SkipBlanks() {
    std::size_t start = at_;
    while (at_ < text_.size() && std::iswspace(static_cast<wint_t>(text_[at_]))) ++at_;
    return at_ > start;
  }
  // The next run of name characters.
  std::wstring Word() {
    std::size_t start = at_;
    while (at_ < text_.size() && (std::iswalnum(static_cast<wint_t>(text_[at_])) || text_[at_] == L'_')) ++at_;
    return text_.substr(start, at_ - start);
  }
  bool Take(wchar_t c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool AtEnd() const { return at_ == text_.size(); }

 private:
  // Holds a reference, so the text must outlive the Reader.
  const std::wstring& text_;
  std::size_t at_ = 0;
};

bool IsAsciiName(const std::wstring& name) {
  if (name.empty()) return false;
  for (wchar_t c : name) {
    // iswalnum may accept non-ASCII letters, so names are limited to ASCII here.
    if (c > 0x7F) return false;
  }
  return true;
}

}  // namespace

bool ParseSelectAll(const std::wstring& query, std::wstring& className) {
  Reader reader(query);
  reader.SkipBlanks();
  if (FoldCase(reader.Word()) != L"select") return false;
  reader.SkipBlanks();
  if (!reader.Take(L'*')) return false;
  reader.SkipBlanks();
  // At least one blank must follow FROM, so "SELECT * FROM(Win32_BIOS)" is refused.
  if (FoldCase(reader.Word()) != L"from" || !reader.SkipBlanks()) return false;
  std::wstring name = reader.Word();
  reader.SkipBlanks();
  // Trailing text such as a WHERE clause is refused, and so is an empty name: "SELECT * FROM "
  // reads no name.
  if (!reader.AtEnd() || !IsAsciiName(name)) return false;
  className = name;
  return true;
}

}  // namespace win32_impl
