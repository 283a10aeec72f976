#include "support/log/argument_mask.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "posix/ascii_case.h"
#include "support/log/secret_mask.h"
#include "support/text/command_line_switches.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kMask[] = "***";
constexpr wchar_t kWideMask[] = L"***";
constexpr std::string_view kCodeWord = "code";

// Where the first word naming a secret or a code ends in the text (without case); npos when none.
std::size_t HiddenWordEnd(std::string_view text) {
  const std::size_t code = posix::AsciiLowered(std::string(text)).find(kCodeWord);
  return std::min(SecretWordEnd(text), code == std::string::npos ? code : code + kCodeWord.size());
}

bool NamesAHiddenValue(std::string_view name) { return HiddenWordEnd(name) != std::string_view::npos; }

// The form item with its value masked when its name asks for it.
std::string MaskedFormItem(std::string_view item) {
  const std::size_t split = item.find('=');
  if (split == std::string_view::npos || !NamesAHiddenValue(item.substr(0, split))) return std::string(item);
  return std::string(item.substr(0, split + 1)) + kMask;
}

bool EndsAnAddress(wchar_t c) {
  return c <= L' ' || c == L'"' || c == L'\'' || c == L'<' || c == L'>' || c == L'`';
}

// The query's items with their values masked.
std::wstring MaskedQuery(std::wstring_view query) {
  std::wstring out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(query.find(L'&', start), query.size());
    const std::wstring_view item = query.substr(start, end - start);
    const std::size_t split = item.find(L'=');
    if (split != std::wstring_view::npos) {
      out.append(item.substr(0, split + 1));
      if (split + 1 < item.size()) out += L"***";
    } else if (!item.empty()) {
      out += L"***";
    }
    if (end == query.size()) return out;
    out += L'&';
    start = end + 1;
  }
}

// What the words of a name are made of.
bool IsArgWordUnit(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
}

bool IsArgBlank(wchar_t c) { return c <= L' ' || c == 0x00A0 || c == 0x3000; }

// Marks that show nothing: a byte-order mark, zero-width spaces and joiners, a soft hyphen.
bool IsInvisible(wchar_t c) { return c == 0xFEFF || (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0x00AD; }

// What joins a name to its value ("=", "=>", "+=", "_", dashes of any kind), or encloses an empty
// one (quotes, brackets).
bool IsJoiningMark(wchar_t c) {
  return std::wstring_view(L"=:,;-.+<>_\"'`()[]{}\u2010\u2011\u2012\u2013\u2014\u2015\u2212\u2018\u2019\u201C\u201D")
             .find(c) != std::wstring_view::npos;
}

int ArgHexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// A text as a name is read in it: without its invisible marks, full-width forms as the ASCII they
// stand for, each "%XX" as the unit it stands for (again while any is left), with where each unit
// begins in the text (one more place: the text's end), so that what is found in the units can be
// cut from the text; and the units lowered, those past ASCII as none of a name's.
struct ReadText {
  std::wstring units;
  std::vector<std::size_t> at;
  std::string lowered;
};

// One pass of percent-decoding; false when there was nothing to decode.
bool PercentDecodedOnce(ReadText& read) {
  ReadText decoded;
  for (std::size_t i = 0; i < read.units.size();) {
    decoded.at.push_back(read.at[i]);
    const std::wstring& units = read.units;
    const int high = units[i] == L'%' && i + 2 < units.size() ? ArgHexDigit(units[i + 1]) : -1;
    const int low = high < 0 ? -1 : ArgHexDigit(units[i + 2]);
    if (low >= 0) {
      decoded.units += static_cast<wchar_t>(high * 16 + low);
      i += 3;
    } else {
      decoded.units += units[i++];
    }
  }
  if (decoded.units.size() == read.units.size()) return false;
  decoded.at.push_back(read.at.back());
  read.units = std::move(decoded.units);
  read.at = std::move(decoded.at);
  return true;
}

ReadText Read(std::wstring_view text) {
  ReadText read;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsInvisible(text[i])) continue;
    const bool fullWidth = text[i] >= 0xFF01 && text[i] <= 0xFF5E;
    read.units += fullWidth ? static_cast<wchar_t>(text[i] - 0xFEE0) : text[i];
    read.at.push_back(i);
  }
  read.at.push_back(text.size());
  while (PercentDecodedOnce(read)) {
  }
  for (wchar_t c : read.units) read.lowered += c < 0x80 ? static_cast<char>(c) : '\x7f';
  read.lowered = posix::AsciiLowered(read.lowered);
  return read;
}

std::size_t SkipBlanks(std::wstring_view units, std::size_t i) {
  while (i < units.size() && IsArgBlank(units[i])) ++i;
  return i;
}

// Where the name that goes on at from ends: over its words and the dashes or dots between them.
std::size_t NameEnd(std::wstring_view units, std::size_t from) {
  std::size_t i = from;
  while (i < units.size()) {
    std::size_t next = i;
    while (next < units.size() && (units[next] == L'-' || units[next] == L'.')) ++next;
    if (next == units.size() || !IsArgWordUnit(units[next])) return i;
    i = next + 1;
  }
  return i;
}

// What is left holds nothing of a value: blanks, one mark of any kind, or only marks that join a
// name to its value or enclose an empty one ("==", "=,", "\"\"").
bool NothingOfAValue(std::wstring_view units) {
  std::wstring marks;
  std::copy_if(units.begin(), units.end(), std::back_inserter(marks), [](wchar_t c) { return !IsArgBlank(c); });
  return std::all_of(marks.begin(), marks.end(), IsJoiningMark) || (marks.size() == 1 && !IsArgWordUnit(marks[0]));
}

// What a log shows of an entry, and whether the next entry holds the value of a secret's name that
// this one leaves without one.
struct ShownEntry {
  std::wstring text;
  bool valueFollows = false;
};

// The words that name a secret on a line: those of NamesAHiddenValue and the line's own names.
class SecretWords {
 public:
  explicit SecretWords(const std::vector<std::wstring>& names) {
    for (const std::wstring& name : names) {
      const ReadText read = Read(name);
      const auto first = std::find_if(read.units.begin(), read.units.end(), IsArgWordUnit);
      const auto last = std::find_if(read.units.rbegin(), read.units.rend(), IsArgWordUnit).base();
      if (first < last) {
        names_.push_back(read.lowered.substr(static_cast<std::size_t>(first - read.units.begin()),
                                             static_cast<std::size_t>(last - first)));
      }
    }
  }

  // Everything after the first secret word of the entry is taken for its value, but for the rest of
  // the word's name when one "=" or ":" parts that from a value: a value joined to its name by a
  // dash, a dot or nothing at all shows none of itself. The value follows when what is left after
  // the name and its separator holds nothing of one.
  ShownEntry Shown(std::wstring_view entry) const {
    const ReadText read = Read(entry);
    const std::wstring_view units = read.units;
    const std::size_t wordEnd = FirstWordEnd(read.lowered);
    if (wordEnd == std::string::npos) return {std::wstring(entry), false};
    const std::size_t nameEnd = NameEnd(units, wordEnd);
    const std::size_t separator = SkipBlanks(units, nameEnd);
    std::size_t value = separator;
    if (value < units.size() && !IsArgWordUnit(units[value])) value = SkipBlanks(units, value + 1);
    const bool valueFollows = NothingOfAValue(units.substr(value));
    const bool nameEndsThere = nameEnd == wordEnd || (value < units.size() && IsArgWordUnit(units[value]) &&
                                                      (units[separator] == L'=' || units[separator] == L':'));
    if (!nameEndsThere) return {std::wstring(entry.substr(0, read.at[wordEnd])) + kWideMask, valueFollows};
    const std::wstring head(entry.substr(0, read.at[value]));
    return {value == units.size() ? head : head + kWideMask, valueFollows};
  }

 private:
  std::size_t FirstWordEnd(const std::string& lowered) const {
    std::size_t end = HiddenWordEnd(lowered);
    for (const std::string& name : names_) {
      const std::size_t at = lowered.find(name);
      if (at != std::string::npos) end = std::min(end, at + name.size());
    }
    return end;
  }

  std::vector<std::string> names_;
};

}  // namespace

std::wstring MaskUrlQueryValues(std::wstring_view text) {
  std::wstring out;
  std::size_t done = 0;
  for (std::size_t scheme = text.find(L"://"); scheme != std::wstring_view::npos;
       scheme = text.find(L"://", done)) {
    std::size_t end = scheme + 3;
    while (end < text.size() && !EndsAnAddress(text[end])) ++end;
    // Punctuation that closes the address's sentence or bracket is no part of it.
    if (end > scheme + 3 && std::wstring_view(L",;.)]}").find(text[end - 1]) != std::wstring_view::npos) --end;
    const std::size_t question = text.find(L'?', scheme);
    if (question < end) {
      const std::size_t queryEnd = std::min(text.find(L'#', question), end);
      out.append(text.substr(done, question + 1 - done));
      out += MaskedQuery(text.substr(question + 1, queryEnd - question - 1));
      done = queryEnd;
    }
    out.append(text.substr(done, end - done));
    done = end;
  }
  out.append(text.substr(done));
  return out;
}

std::string MaskFormSecrets(std::string_view text) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('&', start);
    out += MaskedFormItem(text.substr(start, end - start));
    if (end == std::string_view::npos) return out;
    out += '&';
    start = end + 1;
  }
}

std::wstring MaskCommandLineSecrets(const std::vector<std::wstring>& entries,
                                    const std::vector<std::wstring>& secretNames) {
  const SecretWords words(secretNames);
  std::wstring shown;
  bool valueFollows = false;
  for (const std::wstring& entry : entries) {
    if (&entry != &entries.front()) shown += L' ';
    // A separator or an empty entry between a name and its value leaves the value to come.
    if (valueFollows && NothingOfAValue(Read(entry).units)) {
      shown += entry;
      continue;
    }
    // An entry taken as a value is still read for a name whose value follows.
    const ShownEntry entryShown = words.Shown(entry);
    shown += valueFollows ? kWideMask : entryShown.text;
    valueFollows = entryShown.valueFollows;
  }
  return shown;
}

std::wstring MaskCommandLineSecrets(const std::wstring& commandLine, const std::vector<std::wstring>& secretNames) {
  return MaskCommandLineSecrets(SplitCommandLine(commandLine), secretNames);
}

}  // namespace GAMELAUNCHER
