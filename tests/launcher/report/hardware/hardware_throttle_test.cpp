// The 30-day throttle in hardConfig.ini, at a clock the test sets.
#include "report/hardware/hardware_throttle.h"

#include <gtest/gtest.h>

#include "kit/temp_world.h"
#include "windows.h"

namespace {

using namespace GAMELAUNCHER;

constexpr std::int64_t kNow = 1700000000;

// Widens the text byte by byte, so the temp paths must be ASCII.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Returns an empty string when the key or the file is absent.
std::wstring General(const std::wstring& path, const wchar_t* key) {
  wchar_t value[64] = {};
  GetPrivateProfileStringW(L"General", key, L"", value, 64, path.c_str());
  return value;
}

// A report is due unless the count reads as 1 or more and the tick is a positive time less than
// 2592000 seconds before now. Only leading digits are read, names match in any case, and keys
// under another section do not count. A future tick stays not due until 2592000 seconds after it,
// at kNow + 100 + 2592000.
TEST(HardwareThrottle, WhenTheReportIsDue) {
  struct Case {
    const char* name;
    const char* file;  // null: no hardConfig.ini
    std::int64_t now;
    bool due;
  };
  const Case cases[] = {
      {"no file", nullptr, kNow, true},
      {"no keys", "[General]\nlanguage=en\n", kNow, true},
      {"never acknowledged", "[General]\nhardware_trycount=0\nlast_hardware_tick=1699999999\n", kNow, true},
      {"a count that is no number", "[General]\nhardware_trycount=x\nlast_hardware_tick=1699999999\n", kNow, true},
      {"no tick", "[General]\nhardware_trycount=1\n", kNow, true},
      {"a tick of 0", "[General]\nhardware_trycount=1\nlast_hardware_tick=0\n", kNow, true},
      {"a negative tick", "[General]\nhardware_trycount=1\nlast_hardware_tick=-5\n", kNow, true},
      {"acknowledged a second ago", "[General]\nhardware_trycount=1\nlast_hardware_tick=1699999999\n", kNow, false},
      {"a second short of 30 days", "[General]\nhardware_trycount=1\nlast_hardware_tick=1700000000\n", kNow + 2591999,
       false},
      {"30 days exactly", "[General]\nhardware_trycount=1\nlast_hardware_tick=1700000000\n", kNow + 2592000, true},
      {"a tick in the future", "[General]\nhardware_trycount=1\nlast_hardware_tick=1700000100\n", kNow, false},
      {"30 days after a future tick", "[General]\nhardware_trycount=1\nlast_hardware_tick=1700000100\n",
       kNow + 100 + 2592000, true},
      {"any count from 1", "[General]\nhardware_trycount=7\nlast_hardware_tick=1699999999\n", kNow, false},
      {"leading digits count", "[General]\nhardware_trycount=1st\nlast_hardware_tick=1699999999 s\n", kNow, false},
      {"names without case", "[GENERAL]\nHARDWARE_TRYCOUNT=1\nLast_Hardware_Tick=1699999999\n", kNow, false},
      {"keys of another section", "[Other]\nhardware_trycount=1\nlast_hardware_tick=1699999999\n", kNow, true},
  };
  for (const Case& c : cases) {
    kit::TempWorld world;
    std::wstring path = HardwareConfigPath(Wide(world.Path("work/")));
    // The file is written where HardwareConfigPath points for the work folder, as hardConfig.ini
    // inside it.
    if (c.file) world.WriteFile("work/hardConfig.ini", c.file);
    EXPECT_EQ(HardwareReportDue(path, c.now), c.due) << c.name;
  }
}

// Recording sets the count to 1 and the tick to the given time.
TEST(HardwareThrottle, RecordingKeepsTheFilesOtherSettings) {
  kit::TempWorld world;
  std::wstring path = HardwareConfigPath(Wide(world.Path("work/")));
  RecordHardwareReport(path, kNow);  // creates the file
  EXPECT_EQ(General(path, L"hardware_trycount"), L"1");
  EXPECT_EQ(General(path, L"last_hardware_tick"), L"1700000000");
  // Right after recording, the report is not due for the next 2591999 seconds.
  EXPECT_FALSE(HardwareReportDue(path, kNow + 2591999));

  // The file now holds another setting and a count of 0. Recording replaces the count with 1, adds
  // the tick and leaves language as it was.
  world.WriteFile("work/hardConfig.ini", "[General]\nlanguage=en\nhardware_trycount=0\n");
  RecordHardwareReport(path, kNow + 5);
  EXPECT_EQ(General(path, L"language"), L"en");
  EXPECT_EQ(General(path, L"hardware_trycount"), L"1");
  EXPECT_EQ(General(path, L"last_hardware_tick"), L"1700000005");
}

}  // namespace
