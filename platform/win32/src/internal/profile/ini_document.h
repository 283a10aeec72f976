// An INI file as its lines, each kept as the bytes it was read as, so that a rewrite changes only
// the lines it edits. The rules are those of win32/profile.h.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace win32_impl {

class IniDocument {
 public:
  // UTF-16LE with its mark, else UTF-8 with or without its mark. Never fails: a broken line is
  // just no section and no key.
  static IniDocument Parse(const std::string& bytes);
  std::string Bytes() const;

  std::optional<std::wstring> Value(const std::wstring& section, const std::wstring& key) const;
  std::vector<std::wstring> SectionNames() const;
  // The keys of the section; none when it is missing.
  std::vector<std::wstring> KeyNames(const std::wstring& section) const;

  void Set(const std::wstring& section, const std::wstring& key, const std::wstring& value);
  void DeleteKey(const std::wstring& section, const std::wstring& key);
  // Removes every section of that name with all its lines.
  void DeleteSection(const std::wstring& section);

 private:
  enum class Encoding { Utf8, Utf8WithMark, Utf16Le };
  enum class Kind { Other, Section, Entry };

  struct Line {
    std::string content;  // bytes as read (or encoded), without the line end
    std::string end;      // the encoded line end; empty for a last line without one
    Kind kind = Kind::Other;
    bool blank = true;
    std::wstring name;    // section or key as written
    std::wstring folded;  // name without case
    std::wstring value;   // of an entry: trimmed and unquoted
  };
  using Range = std::pair<size_t, size_t>;  // [header, next header)

  static void Classify(Line& line, const std::wstring& text);
  Line MakeLine(const std::wstring& text, const std::string& end) const;
  std::wstring Decode(const std::string& bytes) const;
  std::string Encode(const std::wstring& text) const;
  std::string NewLineEnd() const;
  std::optional<Range> FindSection(const std::wstring& section) const;
  void Append(const std::wstring& text);

  Encoding encoding_ = Encoding::Utf8;
  std::vector<Line> lines_;
};

}  // namespace win32_impl
