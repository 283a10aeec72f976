#include "support/log/argument_mask.h"

#include <algorithm>

#include "posix/ascii_case.h"
#include "support/log/secret_mask.h"
#include "support/text/text_conversion.h"
#include "windows.h"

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

// The argument with its value masked when its name asks for it, else with the value's own form
// items masked (an address with a query).
std::string MaskedArgument(std::string_view argument) {
  const std::size_t split = argument.find_first_of("=:");
  if (split == std::string_view::npos) return std::string(argument);
  const std::string head(argument.substr(0, split + 1));
  if (NamesAHiddenValue(argument.substr(0, split))) return head + kMask;
  return head + MaskFormSecrets(argument.substr(split + 1));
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

std::wstring MaskCommandLineSecrets(const std::wstring& commandLine) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(commandLine.c_str(), &count);
  if (!arguments) return L"";
  std::wstring shown;
  for (int i = 0; i < count; ++i) {
    if (i > 0) shown += L' ';
    shown += Utf8ToWide(MaskedArgument(WideToUtf8(arguments[i])));
  }
  LocalFree(arguments);
  return shown;
}

}  // namespace GAMELAUNCHER
