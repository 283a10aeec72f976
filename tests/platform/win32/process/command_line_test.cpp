/*
 * Checks the command-line splitter against a table of cases and against strings built by
 * QuoteArgument. It then restarts the test binary as a child with awkward arguments and a chosen
 * argv[0]. Each child mode reads /proc/self/cmdline as the true argument list, compares it with
 * GetCommandLineW or GetCommandLineA, and reports through its exit code, 0 on a match.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "internal/process/executable_path.h"
#include "internal/text/utf.h"
#include "kit/child_process.h"
#include "windows.h"

namespace {

// count starts at -1 so a call that never sets it is visible. The returned array must end with a
// null entry and be released by one LocalFree, which returns null on success.
std::vector<std::wstring> Split(const wchar_t* commandLine) {
  int count = -1;
  LPWSTR* arguments = CommandLineToArgvW(commandLine, &count);
  std::vector<std::wstring> result;
  if (!arguments) return result;
  for (int i = 0; i < count; ++i) result.emplace_back(arguments[i]);
  EXPECT_EQ(arguments[count], nullptr);
  EXPECT_EQ(LocalFree(arguments), nullptr);
  return result;
}

// Backslash example: a\\\\"b c" has four backslashes, an even count before a quote, so they become
// two literal backslashes and the quote opens a grouped part ending after c.
TEST(CommandLineToArgvW, FollowsTheWindowsRules) {
  struct Case {
    const wchar_t* commandLine;
    std::vector<std::wstring> arguments;
  } cases[] = {
      {L"prog a b", {L"prog", L"a", L"b"}},
      {LR"("/games/my game/dvLauncher" /flag=abc)", {L"/games/my game/dvLauncher", L"/flag=abc"}},
      {LR"(C:\dir\prog.exe x)", {LR"(C:\dir\prog.exe)", L"x"}},  // no escapes in the program name
      {L"prog \"a b\" c", {L"prog", L"a b", L"c"}},
      {L"prog key=\"v w\" x", {L"prog", L"key=v w", L"x"}},
      {LR"(prog a\\b c\)", {L"prog", LR"(a\\b)", LR"(c\)"}},  // backslashes alone are literal
      {LR"(prog a\"b)", {L"prog", L"a\"b"}},                  // 2n+1 before a quote: literal quote
      {LR"(prog a\\\"b)", {L"prog", LR"(a\"b)"}},
      {LR"(prog "a\\" b)", {L"prog", LR"(a\)", L"b"}},  // 2n before a quote: it groups
      {LR"(prog a\\\\"b c" d)", {L"prog", LR"(a\\b c)", L"d"}},
      {L"prog \"\" x", {L"prog", L"", L"x"}},
      {L"prog \"a\"\"b\"", {L"prog", L"a\"b"}},
      {L"prog \"a\"\"b c\"", {L"prog", L"a\"b", L"c"}},  // "" inside quotes ends the quoted part
      {L"prog \"open to the end", {L"prog", L"open to the end"}},
      {L"prog\t a \t\tb  ", {L"prog", L"a", L"b"}},
      {L" prog a", {L"", L"prog", L"a"}},  // a leading blank leaves the program name empty
      {L"pelmor.exe com.pelmor.launcher://login?type=login&code=x%20y",
       {L"pelmor.exe", L"com.pelmor.launcher://login?type=login&code=x%20y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.commandLine), c.arguments) << c.commandLine;
}

TEST(QuoteArgument, CommandLineToArgvWReadsTheArgumentBackUnchanged) {
  struct Case {
    const char* name;
    std::wstring argument;
  } cases[] = {
      {"Empty", L""},
      {"Blank", L"a b"},
      {"Tab", L"a\tb"},
      {"Quote", L"say \"hi\""},
      {"BackslashesBeforeAQuote", L"a\\\\\"b c"},
      {"BackslashesBeforeTheEnd", L"a b\\\\"},
      {"BackslashesElsewhere", L"a\\b c\\d"},
  };
  for (const auto& c : cases) {
    // The quoted text sits between a program name and a following argument, so the check also
    // shows it ends exactly where it should.
    EXPECT_EQ(Split((L"prog " + win32_standin::QuoteArgument(c.argument) + L" next").c_str()),
              (std::vector<std::wstring>{L"prog", c.argument, L"next"}))
        << c.name;
  }
}

TEST(CommandLineToArgvW, EmptyGivesTheExecutableAndNullCountFails) {
  // An empty command line yields one entry, the running executable's path.
  std::wstring self = win32_impl::FromUtf8(win32_impl::ExecutablePath());
  EXPECT_EQ(Split(L""), std::vector<std::wstring>{self});
  // A null count pointer makes the call fail with ERROR_INVALID_PARAMETER.
  EXPECT_EQ(CommandLineToArgvW(L"prog", nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Exits 0 when the process's command line splits back into its real arguments.
KIT_CHILD_MODE(command_line_round_trip) {
  // The kernel's record of the process arguments, each one followed by a null byte, gives the
  // arguments as they were actually passed.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::wstring> real;
  for (size_t start = 0; start < raw.size();) {
    size_t end = raw.find('\0', start);
    real.push_back(win32_impl::FromUtf8(raw.substr(start, end - start)));
    start = end + 1;
  }
  LPWSTR line = GetCommandLineW();
  // Two calls must return the same pointer; 3 tells this failure apart from a mismatch.
  if (line != GetCommandLineW()) return 3;  // one buffer for the process
  int count = 0;
  LPWSTR* split = CommandLineToArgvW(line, &count);
  // The split includes the program name, so argv[0] is compared along with the arguments.
  std::vector<std::wstring> parsed(split, split + count);
  LocalFree(split);
  if (parsed == real) return 0;
  std::cerr << "command line: " << win32_impl::ToUtf8(line) << '\n';
  return 1;
}

// Exits 0 when the narrow command line is the wide one in UTF-8, in one buffer for the process.
KIT_CHILD_MODE(narrow_command_line) {
  LPSTR line = GetCommandLineA();
  if (line != GetCommandLineA()) return 3;
  // The narrow line must equal the wide line converted to UTF-8, byte for byte.
  if (std::string(line) == win32_impl::ToUtf8(GetCommandLineW())) return 0;
  std::cerr << "narrow command line: " << line << '\n';
  return 1;
}

// Arguments that the quoting rules must carry, after the child-mode flag.
const std::vector<std::string> kAwkwardArguments{
    "two words", "",     "quote\"inside", "back\\slash\\", "ends with space ",        "tab\there",
    "trail\\\\", "\\\"", "\\\\\"\\",      "/flag=abc",     "\xE4\xB8\xAD\xE6\x96\x87"};

TEST(GetCommandLineW, SplitsBackIntoTheRealArguments) {
  std::vector<std::string> arguments{"--kit-child=command_line_round_trip"};
  arguments.insert(arguments.end(), kAwkwardArguments.begin(), kAwkwardArguments.end());
  // The first program name contains blanks, so it has to be quoted; the second does not.
  for (const char* argv0 : {"/opt/my games/dv Launcher", "/opt/dvLauncher"}) {
    auto child = kit::ChildProcess::Start(win32_impl::ExecutablePath(), arguments, std::string(argv0));
    EXPECT_EQ(child.Wait(), 0) << argv0;
  }
}

TEST(GetCommandLineA, IsTheWideLineInUtf8) {
  std::vector<std::string> arguments{"--kit-child=narrow_command_line"};
  arguments.insert(arguments.end(), kAwkwardArguments.begin(), kAwkwardArguments.end());
  // A program name with non-ASCII text and a blank checks the UTF-8 path of the narrow line too.
  auto child =
      kit::ChildProcess::Start(win32_impl::ExecutablePath(), arguments, std::string("/opt/中文 dir/dvLauncher"));
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace
