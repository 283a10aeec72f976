/*
 * Checks the p_u.ini record under a game folder. ReadRuntimeInstallRecord returns the leading
 * integer of update_times in the [General] section, IsRuntimeRecordedInstalled is true from
 * kRuntimeInstalledMark (10000) up, and RecordRuntimeInstalled writes that mark. Each case builds
 * its own TempWorld, so no file carries over between rows.
 */
#include "update/patch/runtime_install_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kit/temp_world.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// The runtime check offers the patch while this says not installed.
TEST(RuntimeInstallRecordTest, TenThousandOrMoreMeansInstalled) {
  struct Case {
    const char* name;
    std::optional<std::string> content;
    int64_t value;
    bool installed;
  };
  // Parsing keeps only leading digits (12abc gives 12) and reads a missing file, key or section,
  // or no digits, as 0. A value beyond 64 bits is clamped to INT64_MAX and so still counts as
  // installed.
  const Case cases[] = {
      {"no file", std::nullopt, 0, false},
      {"no key", "[General]\r\nother=1\r\n", 0, false},
      {"empty value", "[General]\r\nupdate_times=\r\n", 0, false},
      {"an old count", "[General]\r\nupdate_times=3\r\n", 3, false},
      {"just below", "[General]\r\nupdate_times=9999\r\n", 9999, false},
      {"the mark", "[General]\r\nupdate_times=10000\r\n", 10000, true},
      {"above the mark", "[General]\r\nupdate_times=10002\r\n", 10002, true},
      {"leading digits only", "[General]\r\nupdate_times=12abc\r\n", 12, false},
      {"no digits", "[General]\r\nupdate_times=abc\r\n", 0, false},
      {"past 64 bits", "[General]\r\nupdate_times=99999999999999999999999\r\n", INT64_MAX, true},
      {"key in another section", "[Other]\r\nupdate_times=10000\r\n", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TempWorld caseWorld;
    // The folder keeps its trailing slash and is handed over as a wide string, with p_u.ini
    // written straight inside it.
    const std::string folder = caseWorld.Path("work/game/");
    if (c.content) caseWorld.WriteFile("work/game/p_u.ini", *c.content);
    EXPECT_EQ(ReadRuntimeInstallRecord(Utf8ToWide(folder)), c.value);
    EXPECT_EQ(IsRuntimeRecordedInstalled(Utf8ToWide(folder)), c.installed);
  }
}

// One install is enough to stop the offer, whatever the file said before.
TEST(RuntimeInstallRecordTest, RecordingAnInstallWritesTheMark) {
  struct Case {
    const char* name;
    std::optional<std::string> content;
  };
  const Case cases[] = {
      {"no file", std::nullopt},
      {"an old count", "[General]\r\nupdate_times=3\r\n"},
      {"other keys kept", "[General]\r\nother=1\r\n"},
      {"already installed", "[General]\r\nupdate_times=10000\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TempWorld caseWorld;
    const std::wstring folder = Utf8ToWide(caseWorld.Path("work/game/"));
    if (c.content) caseWorld.WriteFile("work/game/p_u.ini", *c.content);
    // ASSERT ends the row if the write fails, since the reads below would then check an unwritten
    // file.
    ASSERT_TRUE(RecordRuntimeInstalled(folder));
    // Even a file that already held 10000, or a count of 3, ends up with exactly the mark.
    EXPECT_EQ(ReadRuntimeInstallRecord(folder), kRuntimeInstalledMark);
    EXPECT_TRUE(IsRuntimeRecordedInstalled(folder));
    // Only the row with other=1 checks that writing the mark keeps the file's other keys.
    const bool hadOther = c.content && c.content->find("other=1") != std::string::npos;
    if (hadOther) {
      EXPECT_NE(kit::ReadFile(caseWorld.Path("work/game/p_u.ini")).find("other=1"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
