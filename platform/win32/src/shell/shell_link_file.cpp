/*
 * Converts shell link fields to and from a line-based text form: a fixed first line followed by
 * Key=value lines, each ending in a newline. Text values are stored as UTF-8 with backslashes
 * doubled and control bytes written as \xHH, and parsing accepts only that form. ParseShellLink
 * fills a separate ShellLinkFields and hands it over only when every line parsed, so a rejected
 * file never changes the caller's fields.
 */
#include "internal/shell/shell_link_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "internal/text/utf.h"
#include "internal/text/utf_codec.h"

namespace win32_impl {
namespace {

constexpr const char* kFirstLine = "[DvShellLink 1]";

std::string Escape(const std::wstring& value) {
  std::string text;
  for (char c : ToUtf8(value)) {
    if (c == '\\') {
      text += "\\\\";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static const char kHex[] = "0123456789ABCDEF";
      text += "\\x";
      text += kHex[(c >> 4) & 0xF];
      text += kHex[c & 0xF];
    } else {
      text += c;
    }
  }
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value's text, checked to be UTF-8 with no raw control characters and at most limit
// characters long.
bool Unescape(const std::string& text, size_t limit, std::wstring& value) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (c != '\\') {
      bytes += c;
      continue;
    }
    // A doubled backslash is one backslash; any other escape must be x followed by two hex digits.
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      bytes += '\\';
      ++i;
      continue;
    }
    // i + 3 must lie inside the text so that both hex digits exist.
    if (i + 3 >= text.size() || text[i + 1] != 'x') return false;
    int high = HexDigit(text[i + 2]);
    int low = HexDigit(text[i + 3]);
    int code = high * 16 + low;
    // Only codes 0x01 to 0x1F are accepted, the bytes Escape produces, so \x41 or \x00 makes the
    // value invalid.
    if (high < 0 || low < 0 || code == 0 || code >= 0x20) return false;
    bytes += static_cast<char>(code);
    i += 3;
  }
  // DecodeUtf8 advances pos through each sequence; any invalid sequence rejects the whole value.
  for (size_t pos = 0; pos < bytes.size();) {
    if (DecodeUtf8(bytes, pos) == kInvalid) return false;
  }
  value = FromUtf8(bytes);
  // The limit applies to wide characters after conversion, matching the setters' checks.
  return value.size() <= limit;
}

bool ParseNumber(const std::string& text, long low, long high, long& number) {
  // The first character must be '-' or a digit, which rules out the leading spaces and '+' that
  // strtol would accept; 12 characters bound the input.
  if (text.empty() || text.size() > 12 || (text[0] != '-' && (text[0] < '0' || text[0] > '9'))) return false;
  errno = 0;
  char* end = nullptr;
  number = std::strtol(text.c_str(), &end, 10);
  // end must reach the terminator, so trailing text such as "5x" fails. errno catches values that
  // overflow long.
  return errno == 0 && *end == '\0' && number >= low && number <= high;
}

bool ParseField(const std::string& key, const std::string& text, ShellLinkFields& fields) {
  long number = 0;
  if (key == "Path") return Unescape(text, kLinkPathLimit, fields.path);
  if (key == "Arguments") return Unescape(text, kLinkInfoLimit, fields.arguments);
  if (key == "WorkingDirectory") return Unescape(text, kLinkPathLimit, fields.workingDirectory);
  if (key == "IconLocation") return Unescape(text, kLinkPathLimit, fields.iconPath);
  if (key == "Description") return Unescape(text, kLinkInfoLimit, fields.description);
  if (key == "IconIndex" && ParseNumber(text, INT32_MIN, INT32_MAX, number)) {
    fields.iconIndex = static_cast<int>(number);
    return true;
  }
  if (key == "Hotkey" && ParseNumber(text, 0, 0xFFFF, number)) {
    fields.hotkey = static_cast<WORD>(number);
    return true;
  }
  if (key == "ShowCmd" && ParseNumber(text, INT32_MIN, INT32_MAX, number)) {
    fields.showCmd = static_cast<int>(number);
    return true;
  }
  // Unknown keys and numeric keys with bad numbers both make the file invalid.
  return false;
}

}  // namespace

std::string FormatShellLink(const ShellLinkFields& fields) {
  std::string text = std::string(kFirstLine) + "\n";
  text += "Path=" + Escape(fields.path) + "\n";
  text += "Arguments=" + Escape(fields.arguments) + "\n";
  text += "WorkingDirectory=" + Escape(fields.workingDirectory) + "\n";
  text += "IconLocation=" + Escape(fields.iconPath) + "\n";
  text += "IconIndex=" + std::to_string(fields.iconIndex) + "\n";
  text += "Hotkey=" + std::to_string(fields.hotkey) + "\n";
  text += "Description=" + Escape(fields.description) + "\n";
  text += "ShowCmd=" + std::to_string(fields.showCmd) + "\n";
  return text;
}

bool ParseShellLink(const std::string& text, ShellLinkFields& fields) {
  // A trailing newline is required, which also guarantees that every find below locates one.
  if (text.size() > kLinkFileLimit || text.empty() || text.back() != '\n') return false;
  size_t end = text.find('\n');
  // Comparing the whole first line against kFirstLine means it must equal the header exactly.
  if (text.compare(0, end, kFirstLine) != 0) return false;
  ShellLinkFields parsed;
  std::set<std::string> seen;
  for (size_t pos = end + 1; pos < text.size(); pos = end + 1) {
    end = text.find('\n', pos);
    std::string line = text.substr(pos, end - pos);
    size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    std::string key = line.substr(0, equals);
    // A repeated key is rejected, and keys never seen keep ShellLinkFields' default values.
    if (!seen.insert(key).second || !ParseField(key, line.substr(equals + 1), parsed)) return false;
  }
  fields = std::move(parsed);
  return true;
}

}  // namespace win32_impl
