/*
 * Parses and edits INI text while keeping every untouched byte, so an unchanged document writes
 * back exactly as it was read. Parse detects a UTF-16LE or UTF-8 byte order mark and otherwise
 * reads plain UTF-8. It then splits the bytes into lines, storing each line's raw content and its
 * ending separately. Classify decodes each line into a section header, an entry or other text, and
 * records the name, the value and a case-folded name that all lookups compare. A section spans
 * from its header to the next header. Edits build new lines through MakeLine, which encodes them
 * in the document's own encoding.
 */
#include "internal/profile/ini_document.h"

#include <algorithm>

#include "internal/text/utf.h"
#include "internal/text/utf_codec.h"

namespace win32_impl {
namespace {

constexpr const char* kUtf8Mark = "\xEF\xBB\xBF";
constexpr const char kUtf16Mark[] = {'\xFF', '\xFE'};
// Newlines are left out because lines are already split when trimming happens.
constexpr const wchar_t* kBlanks = L" \t\r\v\f";

std::wstring Trim(const std::wstring& text) {
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::wstring::npos) return std::wstring();
  // For example "  a b \t" becomes "a b"; an all-blank string becomes empty.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::wstring Unquote(const std::wstring& text) {
  // Both ends must carry the same quote character; "'a" or a lone quote is returned unchanged.
  bool quoted = text.size() >= 2 && (text[0] == L'"' || text[0] == L'\'') && text.back() == text[0];
  return quoted ? text.substr(1, text.size() - 2) : text;
}

bool StartsWith(const std::string& bytes, const char* prefix, size_t length) {
  return bytes.size() >= length && bytes.compare(0, length, prefix, length) == 0;
}

}  // namespace

IniDocument IniDocument::Parse(const std::string& bytes) {
  IniDocument document;
  size_t start = 0;
  size_t unit = 1;  // bytes per code unit
  // Only the little-endian mark is recognised; anything without a mark is treated as UTF-8.
  if (StartsWith(bytes, kUtf16Mark, 2)) {
    document.encoding_ = Encoding::Utf16Le;
    start = 2;
    unit = 2;
  } else if (StartsWith(bytes, kUtf8Mark, 3)) {
    document.encoding_ = Encoding::Utf8WithMark;
    start = 3;
  }
  // In UTF-16LE a newline is the two bytes 0A 00, so the markers are built with an explicit length
  // to keep the zero byte.
  const std::string newline = unit == 2 ? std::string("\n\0", 2) : std::string("\n");
  const std::string carriage = unit == 2 ? std::string("\r\0", 2) : std::string("\r");
  while (start < bytes.size()) {
    size_t end = start;
    while (end < bytes.size() && bytes.compare(end, unit, newline) != 0) end += unit;
    Line line;
    line.content = bytes.substr(start, std::min(end, bytes.size()) - start);
    // A final line with no newline keeps an empty ending.
    if (end < bytes.size()) {
      line.end = newline;
      // A carriage return before the newline moves from the content into the ending, so CRLF files
      // are written back with CRLF.
      bool crlf = line.content.size() >= unit && line.content.compare(line.content.size() - unit, unit, carriage) == 0;
      if (crlf) {
        line.content.resize(line.content.size() - unit);
        line.end = carriage + newline;
      }
    }
    Classify(line, document.Decode(line.content));
    document.lines_.push_back(std::move(line));
    // Skips past the newline; when end reached the size this ends the loop.
    start = end + unit;
  }
  return document;
}

std::string IniDocument::Bytes() const {
  std::string bytes;
  if (encoding_ == Encoding::Utf8WithMark) bytes = kUtf8Mark;
  if (encoding_ == Encoding::Utf16Le) bytes.assign(kUtf16Mark, 2);
  for (const Line& line : lines_) bytes += line.content + line.end;
  return bytes;
}

void IniDocument::Classify(Line& line, const std::wstring& text) {
  size_t first = text.find_first_not_of(kBlanks);
  // Blank lines and ';' comment lines stay Other; the blank flag is used by Set to choose where to
  // insert.
  line.blank = first == std::wstring::npos;
  line.kind = Kind::Other;
  if (line.blank || text[first] == L';') return;
  if (text[first] == L'[') {
    size_t close = text.find(L']', first);
    line.kind = Kind::Section;
    // Without a closing ']' the rest of the line becomes the name; any text after ']' is ignored.
    line.name = Trim(text.substr(first + 1, close == std::wstring::npos ? std::wstring::npos : close - first - 1));
  } else {
    size_t equals = text.find(L'=', first);
    // Lines with no '=' or with an empty key stay Other.
    if (equals == std::wstring::npos) return;
    line.name = Trim(text.substr(first, equals - first));
    if (line.name.empty()) return;
    line.kind = Kind::Entry;
    // The value is trimmed and then unquoted, so `  "a b"  ` yields a b.
    line.value = Unquote(Trim(text.substr(equals + 1)));
  }
  line.folded = FoldCase(line.name);
}

IniDocument::Line IniDocument::MakeLine(const std::wstring& text, const std::string& end) const {
  Line line;
  line.content = Encode(text);
  line.end = end;
  Classify(line, text);
  return line;
}

std::wstring IniDocument::Decode(const std::string& bytes) const {
  if (encoding_ != Encoding::Utf16Le) return FromUtf8(bytes);
  std::wstring text;
  // Reads the little-endian unit at byte i.
  auto unitAt = [&](size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
  };
  size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t c = unitAt(i);
    bool high = c >= 0xD800 && c <= 0xDBFF;
    // The low half is read only when a whole unit follows the high half.
    char32_t low = high && i + 3 < bytes.size() ? unitAt(i + 2) : 0;
    if (high && low >= 0xDC00 && low <= 0xDFFF) {
      // For example D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (!IsScalarValue(c)) {
      c = kReplacement;
    }
    text.push_back(static_cast<wchar_t>(c));
  }
  if (i < bytes.size()) text.push_back(static_cast<wchar_t>(kReplacement));  // a lone last byte
  return text;
}

std::string IniDocument::Encode(const std::wstring& text) const {
  if (encoding_ != Encoding::Utf16Le) return ToUtf8(text);
  std::string bytes;
  auto put = [&](char32_t unit) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  };
  for (wchar_t wide : text) {
    auto c = static_cast<char32_t>(wide);
    if (!IsScalarValue(c)) c = kReplacement;
    // The inverse of Decode: 0x1F600 splits into D83D and DE00.
    if (c >= 0x10000) {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      put(c);
    }
  }
  return bytes;
}

// Reuses the first ending found in the file; a file without one gets CRLF in its own encoding.
std::string IniDocument::NewLineEnd() const {
  for (const Line& line : lines_) {
    if (!line.end.empty()) return line.end;
  }
  return Encode(L"\r\n");
}

// first is the header's index and second is the next header's index or the line count; with
// duplicate headers the first one wins, and lines before any header belong to no section.
std::optional<IniDocument::Range> IniDocument::FindSection(const std::wstring& section) const {
  std::wstring folded = FoldCase(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != Kind::Section || lines_[i].folded != folded) continue;
    size_t end = i + 1;
    while (end < lines_.size() && lines_[end].kind != Kind::Section) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<std::wstring> IniDocument::Value(const std::wstring& section, const std::wstring& key) const {
  auto range = FindSection(section);
  if (!range) return std::nullopt;
  std::wstring folded = FoldCase(key);
  for (size_t i = range->first + 1; i < range->second; ++i) {
    if (lines_[i].kind == Kind::Entry && lines_[i].folded == folded) return lines_[i].value;
  }
  return std::nullopt;
}

std::vector<std::wstring> IniDocument::SectionNames() const {
  std::vector<std::wstring> names;
  std::vector<std::wstring> seen;
  for (const Line& line : lines_) {
    // A repeated section name is dropped, keeping the spelling it had first.
    if (line.kind != Kind::Section || std::find(seen.begin(), seen.end(), line.folded) != seen.end()) continue;
    seen.push_back(line.folded);
    names.push_back(line.name);
  }
  return names;
}

std::vector<std::wstring> IniDocument::KeyNames(const std::wstring& section) const {
  std::vector<std::wstring> names;
  std::vector<std::wstring> seen;
  auto range = FindSection(section);
  if (!range) return names;
  for (size_t i = range->first + 1; i < range->second; ++i) {
    const Line& line = lines_[i];
    if (line.kind != Kind::Entry || std::find(seen.begin(), seen.end(), line.folded) != seen.end()) continue;
    seen.push_back(line.folded);
    names.push_back(line.name);
  }
  return names;
}

void IniDocument::Append(const std::wstring& text) {
  std::string end = NewLineEnd();
  // A last line without an ending gets one, so the appended text starts on its own line.
  if (!lines_.empty() && lines_.back().end.empty()) {
    // A UTF-16 file cut after an odd byte: that byte reads as U+FFFD, so it is written as one,
    // which keeps the new lines aligned without changing what the last line says.
    Line& last = lines_.back();
    if (encoding_ == Encoding::Utf16Le && last.content.size() % 2) {
      last.content.pop_back();
      last.content += Encode(std::wstring(1, static_cast<wchar_t>(kReplacement)));
    }
    last.end = end;
  }
  lines_.push_back(MakeLine(text, end));
}

void IniDocument::Set(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
  auto range = FindSection(section);
  // A missing section is appended at the end of the file, header first and then the entry.
  if (!range) {
    Append(L"[" + section + L"]");
    Append(key + L"=" + value);
    return;
  }
  std::wstring folded = FoldCase(key);
  size_t insertAt = range->first + 1;
  for (size_t i = range->first + 1; i < range->second; ++i) {
    Line& line = lines_[i];
    if (line.kind == Kind::Entry && line.folded == folded) {
      // Only the first matching entry is rewritten; it keeps its original name spelling and line
      // ending.
      line = MakeLine(line.name + L"=" + value, line.end);
      return;
    }
    // Tracking the last non-blank line puts a new entry before blank separator lines; in a section
    // of only blank lines it goes straight after the header.
    if (!line.blank) insertAt = i + 1;
  }
  // Inserting at the very end goes through Append, so a last line without an ending gets one
  // first.
  if (insertAt == lines_.size()) {
    Append(key + L"=" + value);
  } else {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), MakeLine(key + L"=" + value, NewLineEnd()));
  }
}

void IniDocument::DeleteKey(const std::wstring& section, const std::wstring& key) {
  auto range = FindSection(section);
  if (!range) return;
  std::wstring folded = FoldCase(key);
  auto first = lines_.begin() + static_cast<std::ptrdiff_t>(range->first + 1);
  auto last = lines_.begin() + static_cast<std::ptrdiff_t>(range->second);
  // Every entry with that key in the first matching section is removed, duplicates included.
  lines_.erase(
      std::remove_if(first, last, [&](const Line& line) { return line.kind == Kind::Entry && line.folded == folded; }),
      last);
}

void IniDocument::DeleteSection(const std::wstring& section) {
  // FindSection always returns the first match, so the loop deletes every section of that name,
  // one after another.
  while (auto range = FindSection(section)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->first),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->second));
  }
}

}  // namespace win32_impl
