/*
 * Tests CommandLineSwitches, which skips the program name and splits the rest into name=value
 * switches and plain positional entries.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/text/command_line_switches.h"

namespace GAMELAUNCHER {
namespace {

TEST(CommandLineSwitches, NamesValuesAndPlainArguments) {
  CommandLineSwitches switches;
  // 'c=x=y' splits at the first '=', a later 'a=2' replaces 'a=1', '=z' has an empty name, and the
  // quoted entry keeps its blank.
  switches.Parse(L"game.exe a=1 b c=x=y a=2 =z \"quoted name=with blank\" -flag=/v");
  EXPECT_EQ(switches.Get(L"a"), L"2");
  EXPECT_EQ(switches.Get(L"c"), L"x=y");
  EXPECT_EQ(switches.Get(L""), L"z");
  EXPECT_EQ(switches.Get(L"quoted name"), L"with blank");
  EXPECT_EQ(switches.Get(L"-flag"), L"/v");
  EXPECT_EQ(switches.Get(L"A"), L"");  // names are case-sensitive
  EXPECT_EQ(switches.Get(L"b"), L"");
  EXPECT_TRUE(switches.HasPositional(L"b"));
  EXPECT_FALSE(switches.HasPositional(L"game.exe"));  // the program is skipped
  EXPECT_FALSE(switches.HasPositional(L"a=1"));
}

TEST(CommandLineSwitches, SecondParseAdds) {
  CommandLineSwitches switches;
  switches.Parse(L"p one k=1");
  // A second Parse adds to what the first stored, and a repeated name takes the newer value.
  switches.Parse(L"p two k=2");
  EXPECT_TRUE(switches.HasPositional(L"one"));
  EXPECT_TRUE(switches.HasPositional(L"two"));
  EXPECT_EQ(switches.Get(L"k"), L"2");
}

TEST(CommandLineSwitches, ProcessCommandLine) {
  CommandLineSwitches switches;
  // The real process line is not known here, so only absent entries are checked.
  switches.ParseProcessCommandLine();
  EXPECT_FALSE(switches.HasPositional(L""));
  EXPECT_EQ(switches.Get(L"no-such-switch"), L"");
}

}  // namespace
}  // namespace GAMELAUNCHER
