#include "support/log/argument_mask.h"

#include <algorithm>
#include <vector>

#include "posix/ascii_case.h"
#include "support/log/secret_mask.h"
#include "support/text/command_line_switches.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kMask[] = "***";

bool NamesACode(std::string_view name) {
  return posix::AsciiLowered(std::string(name)).find("code") != std::string::npos;
}

bool NamesAHiddenValue(std::string_view name) { return NamesASecret(name) || NamesACode(name); }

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

// What a name begins with, and a value after its separator.
bool IsArgWordUnit(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
}

// A name goes on over dashes and dots between its words ("--game-session.token").
bool IsArgNameUnit(wchar_t c) { return IsArgWordUnit(c) || c == L'-' || c == L'.'; }

bool IsArgBlank(wchar_t c) { return c <= L' ' || c == 0x00A0 || c == 0x3000 || c == 0xFEFF; }

int ArgHexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// The text with each "%XX" read as the unit it stands for, and where each unit begins in the text
// (one more place: the text's end), so that what is found in the units can be cut from the text.
struct DecodedText {
  std::wstring units;
  std::vector<std::size_t> at;
};

DecodedText PercentDecoded(std::wstring_view text) {
  DecodedText decoded;
  for (std::size_t i = 0; i < text.size();) {
    decoded.at.push_back(i);
    const int high = text[i] == L'%' && i + 2 < text.size() ? ArgHexDigit(text[i + 1]) : -1;
    const int low = high < 0 ? -1 : ArgHexDigit(text[i + 2]);
    if (low >= 0) {
      decoded.units += static_cast<wchar_t>(high * 16 + low);
      i += 3;
    } else {
      decoded.units += text[i++];
    }
  }
  decoded.at.push_back(text.size());
  return decoded;
}

// The name that begins a part past whatever cannot begin a name (punctuation, white space, a
// byte-order mark), lowered; and where its value begins in the part, past blanks, one separator and
// blanks (the part's size when the name ends the part, or its separator does).
struct PartName {
  std::string lowered;
  std::size_t valueStart = 0;
};

PartName ReadPartName(std::wstring_view part) {
  const DecodedText decoded = PercentDecoded(part);
  const std::wstring& units = decoded.units;
  std::size_t i = 0;
  while (i < units.size() && !IsArgWordUnit(units[i])) ++i;
  PartName name;
  for (; i < units.size() && IsArgNameUnit(units[i]); ++i) name.lowered += static_cast<char>(units[i]);
  while (!name.lowered.empty() && !IsArgWordUnit(name.lowered.back())) {
    name.lowered.pop_back();
    --i;
  }
  name.lowered = posix::AsciiLowered(name.lowered);
  while (i < units.size() && IsArgBlank(units[i])) ++i;
  if (i < units.size() && !IsArgWordUnit(units[i])) ++i;
  while (i < units.size() && IsArgBlank(units[i])) ++i;
  name.valueStart = decoded.at[i];
  return name;
}

// A part that is one separator alone, maybe with blanks: "=" as "name = value" spaces it.
bool IsLoneSeparator(std::wstring_view part) {
  const std::wstring units = PercentDecoded(part).units;
  const auto first = std::find_if_not(units.begin(), units.end(), IsArgBlank);
  return first != units.end() && !IsArgWordUnit(*first) && std::all_of(first + 1, units.end(), IsArgBlank);
}

// Shows the parts of a line one after the other: after a secret's name, its value, in the same
// part or in the next one, shows ***. A kept value's own items (separated by "&" or blanks) are
// shown by the same rule when asked.
class SecretParts {
 public:
  SecretParts(const std::vector<std::string>& secretNames, bool itemsOfKeptValues)
      : secretNames_(secretNames), itemsOfKeptValues_(itemsOfKeptValues) {}

  std::wstring Shown(std::wstring_view part) {
    if (valuePending_ && IsLoneSeparator(part)) return std::wstring(part);
    const bool valueOfTheLastName = valuePending_;
    const PartName name = ReadPartName(part);
    const bool secret = !name.lowered.empty() && IsSecret(name.lowered);
    // A name alone, or ending in its separator, leaves its value to the next part.
    valuePending_ = secret && name.valueStart == part.size();
    if (valueOfTheLastName) return part.empty() ? L"" : kWideMask;
    const std::wstring head(part.substr(0, name.valueStart));
    if (secret) return valuePending_ ? head : head + kWideMask;
    if (!itemsOfKeptValues_) return std::wstring(part);
    return head + ShownItems(part.substr(name.valueStart));
  }

 private:
  static constexpr wchar_t kWideMask[] = L"***";

  bool IsSecret(const std::string& lowered) const {
    return NamesAHiddenValue(lowered) ||
           std::find(secretNames_.begin(), secretNames_.end(), lowered) != secretNames_.end();
  }

  std::wstring ShownItems(std::wstring_view value) const {
    SecretParts items(secretNames_, false);
    std::wstring shown;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= value.size(); ++i) {
      if (i < value.size() && value[i] != L'&' && !IsArgBlank(value[i])) continue;
      shown += items.Shown(value.substr(start, i - start));
      if (i < value.size()) shown += value[i];
      start = i + 1;
    }
    return shown;
  }

  const std::vector<std::string>& secretNames_;
  const bool itemsOfKeptValues_;
  bool valuePending_ = false;
};

// The names as ReadPartName reads them.
std::vector<std::string> ReadNames(const std::vector<std::wstring>& names) {
  std::vector<std::string> read;
  for (const std::wstring& name : names) read.push_back(ReadPartName(name).lowered);
  return read;
}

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
  const std::vector<std::string> names = ReadNames(secretNames);
  SecretParts parts(names, true);
  std::wstring shown;
  for (const std::wstring& entry : entries) {
    if (&entry != &entries.front()) shown += L' ';
    shown += parts.Shown(entry);
  }
  return shown;
}

std::wstring MaskCommandLineSecrets(const std::wstring& commandLine, const std::vector<std::wstring>& secretNames) {
  return MaskCommandLineSecrets(SplitCommandLine(commandLine), secretNames);
}

}  // namespace GAMELAUNCHER
