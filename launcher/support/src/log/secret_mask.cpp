#include "support/log/secret_mask.h"

#include <algorithm>
#include <cctype>

namespace GAMELAUNCHER {
namespace {

constexpr std::string_view kMask = "***";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The end of the string whose opening quote is at start: one past its closing quote, or the
// text's end when it is cut off (closed then tells which).
std::size_t StringEnd(std::string_view text, std::size_t start, bool* closed = nullptr) {
  for (std::size_t i = start + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      if (closed) *closed = true;
      return i + 1;
    }
  }
  if (closed) *closed = false;
  return text.size();
}

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
  while (i < text.size() && IsBlank(text[i])) ++i;
  return i;
}

// Masks the value that starts at i (after the colon and blanks); returns where the value ends.
std::size_t MaskValue(std::string_view text, std::size_t i, std::string& out) {
  if (i >= text.size() || text[i] == '{' || text[i] == '[') return i;
  if (text[i] == '"') {
    out += '"';
    out += kMask;
    bool closed = false;
    std::size_t end = StringEnd(text, i, &closed);
    if (closed) out += '"';
    return end;
  }
  std::size_t end = i;
  while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']' && !IsBlank(text[end])) ++end;
  out += kMask;
  return end;
}

}  // namespace

bool NamesASecret(std::string_view name) { return SecretWordEnd(name) != std::string_view::npos; }

std::size_t SecretWordEnd(std::string_view text) {
  std::string lower;
  for (char c : text) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  std::size_t end = std::string_view::npos;
  for (std::string_view mark : kSecretMarks) {
    const std::size_t at = lower.find(mark);
    if (at != std::string::npos) end = std::min(end, at + mark.size());
  }
  return end;
}

std::string MaskSecrets(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '"') {
      out += text[i++];
      continue;
    }
    std::size_t end = StringEnd(text, i);
    out.append(text.substr(i, end - i));
    std::size_t colon = SkipBlanks(text, end);
    bool isName = colon < text.size() && text[colon] == ':';
    // A cut-off name has no closing quote, hence no colon after it.
    if (!isName || !NamesASecret(text.substr(i + 1, end - i - 2))) {
      i = end;
      continue;
    }
    std::size_t value = SkipBlanks(text, colon + 1);
    out.append(text.substr(end, value - end));
    i = MaskValue(text, value, out);
  }
  return out;
}

}  // namespace GAMELAUNCHER
