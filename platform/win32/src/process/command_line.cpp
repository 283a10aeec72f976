/*
 * Gives the process a Windows-style command line, rebuilt from /proc/self/cmdline. The program
 * name and each argument are quoted by their own rules. The wide line is built once and cached.
 * The narrow line is its UTF-8 conversion, also cached. CommandLineToArgvW splits a given line
 * into one LocalAlloc block holding both the pointers and the texts.
 */
#include "win32/command_line.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "internal/process/command_line_parse.h"
#include "internal/process/executable_path.h"
#include "internal/text/utf.h"
#include "win32/error.h"
#include "win32/local_memory.h"

namespace {

std::vector<std::string> ProcessArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  size_t start = 0;
  // Each argument ends in a null byte. An unterminated last argument is still kept, and an empty
  // file gives no arguments.
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    arguments.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

std::wstring BuildCommandLine() {
  std::vector<std::string> arguments = ProcessArguments();
  std::wstring line;
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::wstring argument = win32_impl::FromUtf8(arguments[i]);
    if (i > 0) line += L' ';
    line += i == 0 ? win32_impl::QuoteProgramName(argument) : win32_standin::QuoteArgument(argument);
  }
  return line;
}

}  // namespace

LPWSTR GetCommandLineW() {
  // Built on the first call. The returned pointer stays valid for the rest of the process.
  static std::wstring line = BuildCommandLine();
  return line.data();
}

LPSTR GetCommandLineA() {
  static std::string line = win32_impl::ToUtf8(GetCommandLineW());
  return line.data();
}

LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* argumentCount) {
  if (!argumentCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<std::wstring> arguments;
  // A null or empty line yields a single argument: the executable path.
  if (!commandLine || !*commandLine) {
    arguments.push_back(win32_impl::FromUtf8(win32_impl::ExecutablePath()));
  } else {
    arguments = win32_impl::SplitCommandLine(commandLine, true);
  }
  // One block: the pointer array (with a closing null) followed by the texts.
  size_t pointerBytes = (arguments.size() + 1) * sizeof(LPWSTR);
  size_t textBytes = 0;
  for (const std::wstring& argument : arguments) textBytes += (argument.size() + 1) * sizeof(wchar_t);
  // For example, the arguments "a" and "bc" take three pointers, including the closing null,
  // followed by 2 + 3 wide characters.
  auto* block = static_cast<char*>(LocalAlloc(LMEM_FIXED, pointerBytes + textBytes));
  if (!block) return nullptr;
  auto** pointers = reinterpret_cast<LPWSTR*>(block);
  auto* text = reinterpret_cast<wchar_t*>(block + pointerBytes);
  for (size_t i = 0; i < arguments.size(); ++i) {
    pointers[i] = text;
    std::memcpy(text, arguments[i].c_str(), (arguments[i].size() + 1) * sizeof(wchar_t));
    text += arguments[i].size() + 1;
  }
  pointers[arguments.size()] = nullptr;
  *argumentCount = static_cast<int>(arguments.size());
  return pointers;
}
