/*
 * Masks secrets in text bound for a log. MaskUrlQueryValues scans for "://" addresses and replaces
 * each one's user part and every query value with "***". MaskFormSecrets masks the value of each
 * form item whose lowered name holds a secret word. MaskCommandLineSecrets reads each command-line
 * entry through ReadEntry, hides it from its first secret word or still-encoded unit on, and hides
 * the next entry whole when the reading says a value may follow. A single SecretWords is built per
 * call and shared by all the entries.
 */
#include "support/log/argument_mask.h"

#include <algorithm>
#include <vector>

#include "internal/address_user_part.h"
#include "internal/command_line_entry_reading.h"
#include "posix/ascii_case.h"
#include "support/text/command_line_switches.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kMask[] = "***";
constexpr wchar_t kWideMask[] = L"***";

// The form item with its value masked when its name asks for it.
std::string MaskedFormItem(std::string_view item, const SecretWords& words) {
  // An item without '=' is kept whole.
  const std::size_t split = item.find('=');
  if (split == std::string_view::npos ||
      words.FirstEnd(posix::AsciiLowered(std::string(item.substr(0, split)))) == std::string::npos) {
    return std::string(item);
  }
  // An item "name=value" whose lowered name holds a secret word becomes "name=***".
  return std::string(item.substr(0, split + 1)) + kMask;
}

// Any control character or space, a quote, an angle bracket or a backtick ends an address.
bool EndsAnAddress(wchar_t c) { return c <= L' ' || c == L'"' || c == L'\'' || c == L'<' || c == L'>' || c == L'`'; }

// The query's items with their values masked.
std::wstring MaskedQuery(std::wstring_view query) {
  std::wstring out;
  std::size_t start = 0;
  while (true) {
    // find gives npos for the last item; min turns that into the size so substr stays in range.
    const std::size_t end = std::min(query.find(L'&', start), query.size());
    const std::wstring_view item = query.substr(start, end - start);
    const std::size_t split = item.find(L'=');
    if (split != std::wstring_view::npos) {
      out.append(item.substr(0, split + 1));
      // An empty value stays empty: "a=&b=2" becomes "a=&b=***".
      if (split + 1 < item.size()) out += L"***";
    } else if (!item.empty()) {
      // An item with no '=' is masked whole, so "token" becomes "***", while an empty item between
      // "&&" adds nothing.
      out += L"***";
    }
    if (end == query.size()) return out;
    out += L'&';
    start = end + 1;
  }
}

// What a log shows of an entry: the user parts of its addresses, and all from the end of its first
// secret word (past one "=" or ":" right after it) or from its first unit still encoded, as ***.
std::wstring ShownEntry(std::wstring_view entry, EntryReading reading) {
  std::size_t cut = reading.secretWordEnd;
  // If a secret word ends at index 5 of "--key=abc", the cut moves past the '=' to 6 and the entry
  // shows as "--key=***".
  if (cut < entry.size() && (entry[cut] == L'=' || entry[cut] == L':')) ++cut;
  // An earlier still-encoded unit moves the cut forward; when both are npos the cut lies past the
  // end and nothing is added.
  cut = std::min(cut, reading.stillEncoded);
  std::vector<HiddenRange>& hidden = reading.userParts;
  if (cut < entry.size()) hidden.push_back({cut, entry.size()});
  std::sort(hidden.begin(), hidden.end(), [](const HiddenRange& a, const HiddenRange& b) { return a.begin < b.begin; });
  std::wstring shown;
  std::size_t done = 0;
  for (const HiddenRange& range : hidden) {
    // A range that starts inside one already hidden merges with it: no second "***" is written,
    // and done reaches the farther end.
    if (range.begin >= done) {
      shown.append(entry.substr(done, range.begin - done));
      shown += kWideMask;
    }
    done = std::max(done, range.end);
  }
  // min guards against a range end past the entry's size.
  shown.append(entry.substr(std::min(done, entry.size())));
  return shown;
}

}  // namespace

std::wstring MaskUrlQueryValues(std::wstring_view text) {
  std::wstring out;
  std::size_t done = 0;
  // Each search resumes from done, past the last address handled, so no address is processed
  // twice.
  for (std::size_t scheme = text.find(L"://"); scheme != std::wstring_view::npos; scheme = text.find(L"://", done)) {
    std::size_t end = scheme + 3;
    while (end < text.size() && !EndsAnAddress(text[end])) ++end;
    // Punctuation that closes the address's sentence or bracket is no part of it.
    if (end > scheme + 3 && std::wstring_view(L",;.)]}").find(text[end - 1]) != std::wstring_view::npos) --end;
    UserPart user;
    if (FindUserPart(text, scheme + 3, end, user)) {
      out.append(text.substr(done, user.begin - done));
      out += kWideMask;
      done = user.end;
    }
    // The '?' is searched only within this address, from its scheme on.
    const std::size_t question = text.substr(0, end).find(L'?', scheme);
    if (question != std::wstring_view::npos) {
      // The query ends at '#' or at the address's end, and the fragment is kept: "?a=1#top"
      // becomes "?a=***#top".
      const std::size_t queryEnd = std::min(text.substr(0, end).find(L'#', question), end);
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
  // With no extra names, only the built-in marks and "code" count as secret words.
  const SecretWords words({});
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('&', start);
    out += MaskedFormItem(text.substr(start, end - start), words);
    if (end == std::string_view::npos) return out;
    out += '&';
    start = end + 1;
  }
}

std::wstring MaskCommandLineSecrets(const std::vector<std::wstring>& entries,
                                    const std::vector<std::wstring>& secretNames) {
  const SecretWords words(secretNames);
  std::wstring shown;
  // This entry may hold the value of a secret named before it.
  bool hidden = false;
  for (const std::wstring& entry : entries) {
    if (&entry != &entries.front()) shown += L' ';
    const EntryReading reading = ReadEntry(entry, words);
    // An entry hidden as a value that has no letter or digit, such as a lone "=" between a name
    // and its value, keeps the next entry hidden too.
    const bool valueMayFollow = reading.valueMayFollow || (hidden && reading.lacksLetterOrDigit);
    // An empty entry after a secret name stays empty and, lacking letters, passes the hiding on to
    // the entry after it.
    shown += hidden && !entry.empty() ? std::wstring(kWideMask) : ShownEntry(entry, reading);
    hidden = valueMayFollow;
  }
  return shown;
}

std::wstring MaskCommandLineSecrets(const std::wstring& commandLine, const std::vector<std::wstring>& secretNames) {
  // The line is split into entries first, so each one is masked as its own argument.
  return MaskCommandLineSecrets(SplitCommandLine(commandLine), secretNames);
}

}  // namespace GAMELAUNCHER
