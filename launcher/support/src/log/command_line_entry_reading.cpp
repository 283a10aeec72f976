#include "internal/command_line_entry_reading.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "internal/address_user_part.h"
#include "internal/hex_nibble.h"
#include "posix/ascii_case.h"
#include "support/log/secret_mask.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::string_view kCodeWord = "code";
// A partner percent-encodes a value once, if at all. What is still encoded after this many
// decodings is hidden, not read on, so that no nesting makes an entry cost more than a few reads.
constexpr int kDecodings = 2;

bool IsAscii(wchar_t c) { return static_cast<std::uint32_t>(c) < 0x80; }

bool IsAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

wchar_t FullWidthAsAscii(wchar_t c) { return c >= 0xFF01 && c <= 0xFF5E ? static_cast<wchar_t>(c - 0xFEE0) : c; }

// An entry as one layer of decoding has it: its units, full-width forms as the ASCII they stand
// for, and where each begins and ends in the entry.
struct Layer {
  std::wstring units;
  std::vector<std::size_t> begins;
  std::vector<std::size_t> ends;

  void Reserve(std::size_t count) {
    units.reserve(count);
    begins.reserve(count);
    ends.reserve(count);
  }

  void Add(wchar_t c, std::size_t begin, std::size_t end) {
    units += FullWidthAsAscii(c);
    begins.push_back(begin);
    ends.push_back(end);
  }
};

// The byte the "%XX" at i stands for; -1 when none starts there.
int EncodedByteAt(const std::wstring& units, std::size_t i) {
  if (i + 2 >= units.size() || units[i] != L'%' || !IsAscii(units[i + 1]) || !IsAscii(units[i + 2])) return -1;
  const int high = HexNibbleValue(static_cast<char>(units[i + 1]));
  const int low = HexNibbleValue(static_cast<char>(units[i + 2]));
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// How many bytes the UTF-8 character that lead begins has; 1 for a byte that begins none.
std::size_t Utf8Length(int lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// The character the encoded bytes from i on spell (a byte that begins no UTF-8 character stands
// for itself), and how many units they take.
std::size_t DecodedAt(const std::wstring& units, std::size_t i, wchar_t& c) {
  const int lead = EncodedByteAt(units, i);
  c = static_cast<wchar_t>(lead);
  const std::size_t length = Utf8Length(lead);
  if (length == 1) return 3;
  std::uint32_t code = static_cast<std::uint32_t>(lead) & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const int next = EncodedByteAt(units, i + 3 * k);
    if (next < 0 || (next & 0xC0) != 0x80) return 3;
    code = code << 6 | static_cast<std::uint32_t>(next & 0x3F);
  }
  c = static_cast<wchar_t>(code);
  return 3 * length;
}

// The layer below: false when this one holds nothing encoded.
bool Decoded(const Layer& layer, Layer& next) {
  const std::wstring& units = layer.units;
  if (units.find(L'%') == std::wstring::npos) return false;
  bool decoded = false;
  next.Reserve(units.size());
  for (std::size_t i = 0; i < units.size();) {
    wchar_t c = units[i];
    std::size_t length = 1;
    if (EncodedByteAt(units, i) >= 0) {
      length = DecodedAt(units, i, c);
      decoded = true;
    }
    next.Add(c, layer.begins[i], layer.ends[i + length - 1]);
    i += length;
  }
  return decoded;
}

std::size_t FirstEncoded(const Layer& layer) {
  for (std::size_t i = layer.units.find(L'%'); i != std::wstring::npos; i = layer.units.find(L'%', i + 1)) {
    if (EncodedByteAt(layer.units, i) >= 0) return layer.begins[i];
  }
  return std::string::npos;
}

// A text as names are read in it: ASCII lowered and every other unit dropped (a false find only
// hides more), with the unit of the layer each character comes from.
struct NameText {
  std::string text;
  std::vector<std::size_t> units;
};

NameText NamesOf(const std::wstring& units) {
  NameText read;
  read.text.reserve(units.size());
  read.units.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (!IsAscii(units[i])) continue;
    read.text += posix::AsciiLower(static_cast<char>(units[i]));
    read.units.push_back(i);
  }
  return read;
}

// An "=" or ":" followed by a letter or digit somewhere from `from` on.
bool PlainValueFrom(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i + 1 < text.size(); ++i) {
    if ((text[i] == '=' || text[i] == ':') && IsAsciiLetterOrDigit(text[i + 1])) return true;
  }
  return false;
}

void NoteLayer(const Layer& layer, const SecretWords& words, EntryReading& reading) {
  const NameText read = NamesOf(layer.units);
  const std::string_view text = read.text;
  const std::size_t first = words.FirstEnd(text);
  if (first != std::string::npos) {
    reading.secretWordEnd = std::min(reading.secretWordEnd, layer.ends[read.units[first - 1]]);
    if (!PlainValueFrom(text, words.LastEnd(text))) reading.valueMayFollow = true;
  }
  if (std::none_of(text.begin(), text.end(), IsAsciiLetterOrDigit)) reading.lacksLetterOrDigit = true;
  for (std::size_t scheme = text.find("://"); scheme != std::string::npos; scheme = text.find("://", scheme + 3)) {
    UserPart user;
    if (FindUserPart(text, scheme + 3, text.size(), user)) {
      reading.userParts.push_back({layer.begins[read.units[user.begin]], layer.begins[read.units[user.end]]});
    }
  }
}

// A name as its words are read in an entry: from its first to its last letter, digit or "_".
std::string NameWords(const std::wstring& name) {
  std::wstring units;
  for (wchar_t c : name) units += FullWidthAsAscii(c);
  const std::string text = NamesOf(units).text;
  const auto isWordUnit = [](char c) { return IsAsciiLetterOrDigit(c) || c == '_'; };
  const auto first = std::find_if(text.begin(), text.end(), isWordUnit);
  const auto last = std::find_if(text.rbegin(), text.rend(), isWordUnit).base();
  return first < last ? std::string(first, last) : std::string();
}

}  // namespace

SecretWords::SecretWords(const std::vector<std::wstring>& names)
    : names_(std::begin(kSecretMarks), std::end(kSecretMarks)) {
  names_.emplace_back(kCodeWord);
  for (const std::wstring& name : names) {
    std::string words = NameWords(name);
    if (!words.empty()) names_.push_back(std::move(words));
  }
}

std::size_t SecretWords::FirstEnd(std::string_view read) const {
  std::size_t end = std::string_view::npos;
  for (const std::string& name : names_) {
    const std::size_t at = read.find(name);
    if (at != std::string_view::npos) end = std::min(end, at + name.size());
  }
  return end;
}

std::size_t SecretWords::LastEnd(std::string_view read) const {
  std::size_t end = std::string_view::npos;
  for (const std::string& name : names_) {
    const std::size_t at = read.rfind(name);
    if (at != std::string_view::npos && (end == std::string_view::npos || at + name.size() > end)) {
      end = at + name.size();
    }
  }
  return end;
}

EntryReading ReadEntry(std::wstring_view entry, const SecretWords& words) {
  EntryReading reading;
  Layer layer;
  layer.Reserve(entry.size());
  for (std::size_t i = 0; i < entry.size(); ++i) layer.Add(entry[i], i, i + 1);
  for (int decodings = 0;; ++decodings) {
    NoteLayer(layer, words, reading);
    if (decodings == kDecodings) {
      reading.stillEncoded = FirstEncoded(layer);
      if (reading.stillEncoded != std::string::npos) reading.valueMayFollow = true;
      return reading;
    }
    Layer next;
    if (!Decoded(layer, next)) return reading;
    layer = std::move(next);
  }
}

}  // namespace GAMELAUNCHER
