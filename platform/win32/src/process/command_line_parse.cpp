/*
 * Splits and quotes Windows-style command lines. SplitCommandLine may first read a program name,
 * using simpler rules with no escapes. It then skips blanks and reads each argument. Inside an
 * argument, quotes toggle a quoted state, and backslashes are literal unless a quote follows them.
 */
#include "internal/process/command_line_parse.h"

#include <algorithm>

#include "win32/command_line.h"

namespace win32_impl {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Reads one argument after the program name, starting at pos (not a blank).
std::wstring ReadArgument(const std::wstring& text, size_t& pos) {
  std::wstring argument;
  bool quoted = false;
  while (pos < text.size()) {
    wchar_t c = text[pos];
    // A blank outside quotes ends the argument; the caller skips the blanks that follow.
    if (IsBlank(c) && !quoted) break;
    if (c == L'\\') {
      size_t end = text.find_first_not_of(L'\\', pos);
      if (end == std::wstring::npos) end = text.size();
      size_t count = end - pos;
      // A run of backslashes before a quote is halved. An odd count also makes the quote literal:
      // three backslashes and a quote give one backslash and a quote. Two backslashes give one
      // backslash and leave the quote to toggle.
      if (end < text.size() && text[end] == L'"') {
        argument.append(count / 2, L'\\');
        if (count % 2 == 1) {
          argument += L'"';
          ++end;
        }
      } else {
        argument.append(count, L'\\');
      }
      pos = end;
      continue;
    }
    if (c == L'"') {
      // Inside quotes, a doubled quote adds one literal quote and also closes the quoted state, so
      // "a""b" reads as a"b.
      if (quoted && pos + 1 < text.size() && text[pos + 1] == L'"') {
        argument += L'"';
        ++pos;
      }
      quoted = !quoted;
      ++pos;
      continue;
    }
    argument += c;
    ++pos;
  }
  return argument;
}

// The program name: between a leading pair of quotes, or up to the first blank.
std::wstring ReadProgramName(const std::wstring& text, size_t& pos) {
  // An unclosed quote takes the rest of the text. pos ends just past the closing quote, or at the
  // end of the text.
  if (!text.empty() && text[0] == L'"') {
    size_t close = text.find(L'"', 1);
    if (close == std::wstring::npos) close = text.size();
    pos = std::min(close + 1, text.size());
    return text.substr(1, close - 1);
  }
  size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  pos = end;
  return text.substr(0, end);
}

}  // namespace

std::vector<std::wstring> SplitCommandLine(const std::wstring& text, bool programFirst) {
  std::vector<std::wstring> arguments;
  size_t pos = 0;
  if (programFirst) arguments.push_back(ReadProgramName(text, pos));
  while (true) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos >= text.size()) break;
    arguments.push_back(ReadArgument(text, pos));
  }
  return arguments;
}

std::wstring QuoteProgramName(const std::wstring& name) {
  // Quotes inside the name are dropped, because ReadProgramName would end the name at the first
  // inner quote.
  bool needsQuotes = name.empty() || name.front() == L'"' || std::any_of(name.begin(), name.end(), IsBlank);
  if (!needsQuotes) return name;
  std::wstring inner;
  std::copy_if(name.begin(), name.end(), std::back_inserter(inner), [](wchar_t c) { return c != L'"'; });
  return L'"' + inner + L'"';
}

}  // namespace win32_impl

namespace win32_standin {

std::wstring QuoteArgument(const std::wstring& argument) {
  // An empty argument needs quotes, or it would vanish when the line is split again.
  bool needsQuotes = argument.empty() || argument.find_first_of(L" \t\"") != std::wstring::npos;
  if (!needsQuotes) return argument;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: double them there, and escape the quote.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');  // they stand before the closing quote
  return quoted + L'"';
}

}  // namespace win32_standin
