// Splitting a command line into its entries, by the Windows rules.
#include "support/text/command_line_switches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GAMELAUNCHER {
namespace {

// SplitCommandLine returns the program first and then each entry. Quotes are removed, a quoted
// entry keeps its blanks, and runs of blanks or tabs between entries give no empty entries.
TEST(SplitCommandLine, TheProgramThenEachEntryWithoutItsQuotes) {
  struct Case {
    const char* name;
    const wchar_t* line;
    std::vector<std::wstring> entries;
  } cases[] = {
      {"entries", L"app.exe --a=1 b", {L"app.exe", L"--a=1", L"b"}},
      {"a quoted program and entry", L"\"C:\\My Game\\app.exe\" \"--source=a b\"",
       {L"C:\\My Game\\app.exe", L"--source=a b"}},
      {"blanks between", L"app.exe   x\t y", {L"app.exe", L"x", L"y"}},
      {"the program alone", L"app.exe", {L"app.exe"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.entries) << c.name;
}

}  // namespace
}  // namespace GAMELAUNCHER
