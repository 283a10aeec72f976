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

// The values of the named entries are hidden, an empty one stays empty. A partner that misspells
// the line still gets its secrets hidden: the slashes and dashes before a name, and the separator
// after it, do not matter.
TEST(MaskedEntries, TheNamedValuesAreHiddenHoweverTheNameIsWritten) {
  struct MaskedCase {
    const char* name;
    const wchar_t* line;
    const wchar_t* shown;
  } cases[] = {
      {"a named value", L"app.exe id=7 key=SECRET", L"app.exe id=7 key=***"},
      {"a value holding the separator", L"app.exe key=a=b", L"app.exe key=***"},
      {"quoted with a blank", L"app.exe \"key=a b\"", L"app.exe key=***"},
      {"an empty value", L"app.exe key= key", L"app.exe key= key"},
      {"a longer name", L"app.exe keys=x key_id=y key2:z", L"app.exe keys=x key_id=y key2:z"},
      {"another separator", L"app.exe key:K uid:1", L"app.exe key:*** uid:1"},
      {"a name in other case", L"app.exe KEY=S1 Key:S2", L"app.exe KEY=*** Key:***"},
      {"the value as the next entry", L"app.exe Key S4 uid=1", L"app.exe Key *** uid=1"},
      {"two names alone", L"app.exe key key S5", L"app.exe key *** ***"},
      {"the slash left out", L"app.exe /viewer_id=1 onetime_token=T1", L"app.exe /viewer_id=1 onetime_token=***"},
      {"a slash too many", L"app.exe //onetime_token=T2", L"app.exe //onetime_token=***"},
      {"dashes for the slash", L"app.exe --ONETIME_TOKEN=T3", L"app.exe --ONETIME_TOKEN=***"},
      {"= for :", L"app.exe auth_key=T4 uid:1", L"app.exe auth_key=*** uid:1"},
      {"a separator of neither kind", L"app.exe auth_key;T5", L"app.exe auth_key;***"},
      {"a dashed name alone", L"app.exe -auth_key T6", L"app.exe -auth_key ***"},
      {"slashes and dashes only", L"app.exe // --", L"app.exe // --"},
  };
  for (const MaskedCase& c : cases) {
    EXPECT_EQ(MaskedEntries(c.line, {L"key", L"/onetime_token", L"auth_key"}), c.shown) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
