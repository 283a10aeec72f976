// Splitting a command line into its entries, by the Windows rules, and showing them masked.
#include "support/text/command_line_switches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GAMELAUNCHER {
namespace {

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

TEST(MaskedEntries, TheNamedValuesAreHiddenAndAnEmptyOneStaysEmpty) {
  struct MaskedCase {
    const char* name;
    const wchar_t* line;
    wchar_t separator;
    const wchar_t* shown;
  } cases[] = {
      {"a named value", L"app.exe id=7 key=SECRET", L'=', L"app.exe id=7 key=***"},
      {"a value holding the separator", L"app.exe key=a=b", L'=', L"app.exe key=***"},
      {"quoted with a blank", L"app.exe \"key=a b\"", L'=', L"app.exe key=***"},
      {"an empty value", L"app.exe key= key", L'=', L"app.exe key= key"},
      {"a near name", L"app.exe keys=x -key=y", L'=', L"app.exe keys=x -key=y"},
      {"another separator", L"app.exe key:K uid:1", L':', L"app.exe key:*** uid:1"},
      {"a name in other case", L"app.exe KEY=S1 Key:S2", L'=', L"app.exe KEY=*** Key:S2"},
      {"a near name alone hides nothing", L"app.exe /Key S3 uid=1", L'=', L"app.exe /Key S3 uid=1"},
      {"the value as the next entry", L"app.exe Key S4 uid=1", L'=', L"app.exe Key *** uid=1"},
      {"two names alone", L"app.exe key key S5", L'=', L"app.exe key *** ***"},
  };
  for (const MaskedCase& c : cases) EXPECT_EQ(MaskedEntries(c.line, c.separator, {L"key"}), c.shown) << c.name;
}

}  // namespace
}  // namespace GAMELAUNCHER
