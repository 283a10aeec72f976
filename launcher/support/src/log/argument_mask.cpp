#include "support/log/argument_mask.h"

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

}  // namespace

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
