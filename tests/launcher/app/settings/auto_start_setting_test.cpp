// Start with the system, as the settings window sets it: the launcher (this program placed in a
// temporary world) writes the Run value, and this process reads it back from the registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/app/settings/auto_start_setting.h"
#include "kit/child_process.h"
#include "kit/placed_program.h"
#include "kit/temp_world.h"
#include "support/system/registry_key.h"
#include "support/system/registry_values.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// args: "on", "off" or "ask", then the instance id. "ask" exits with 0 when auto-start is on, 1
// when off; the others with 0.
KIT_CHILD_MODE(settings_auto_start) {
  const std::string& sguid = args.at(1);
  if (args.at(0) == "ask") return IsAutoStartEnabled(sguid) ? 0 : 1;
  SetAutoStart(sguid, args.at(0) == "on");
  return 0;
}

std::optional<std::wstring> ReadRunValue(const std::wstring& name) {
  RegistryKey key;
  std::wstring value;
  if (!key.Open(HKEY_CURRENT_USER, kRunKey, true, false) || !key.GetString(name, value)) return std::nullopt;
  return value;
}

struct AutoStartStep {
  const char* name;
  const char* command;                // run by the launcher
  std::optional<std::wstring> value;  // of "dvgame_sg7" afterwards; "<exe>" stands for the quoted path
  int askExit;                        // the launcher's own answer afterwards
};

TEST(AutoStartSetting, RunValueReadBackFromAnotherProcess) {
  kit::TempWorld world;
  const std::string launcher = world.Path("inst/app/dvLauncher");
  kit::PlaceProgram(launcher);
  const std::wstring quotedExe = L"\"" + Utf8ToWide(launcher) + L"\"";
  // Another installation's value, which the settings of this one leave alone.
  HKEY runKey = nullptr;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, kRunKey, &runKey), ERROR_SUCCESS);
  ASSERT_TRUE(RegSetSzValue(runKey, L"dvgame_other", L"\"other\"    /auto_start=1"));
  RegCloseKey(runKey);
  auto run = [&](const char* command) {
    return kit::ChildProcess::Start(launcher, {"--kit-child=settings_auto_start", command, "sg7"}).Wait();
  };

  const AutoStartStep steps[] = {
      {"unchecked before any check: nothing to delete", "off", std::nullopt, 1},
      {"checked: the quoted path, four blanks, the switch", "on", L"<exe>    /auto_start=1", 0},
      {"checked again: the same value", "on", L"<exe>    /auto_start=1", 0},
      {"unchecked: the value is gone", "off", std::nullopt, 1},
      {"unchecked again: still gone", "off", std::nullopt, 1},
  };
  for (const AutoStartStep& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(run(step.command), 0);
    std::optional<std::wstring> expected = step.value;
    if (expected) expected = quotedExe + expected->substr(5);
    EXPECT_EQ(ReadRunValue(L"dvgame_sg7"), expected);
    EXPECT_EQ(run("ask"), step.askExit);
  }
  EXPECT_EQ(ReadRunValue(L"dvgame_other"), L"\"other\"    /auto_start=1");
  // The switch lives in the Run value only: nothing is written beside the launcher.
  EXPECT_FALSE(std::filesystem::exists(world.Path("inst/app/config.ini")));
}

TEST(AutoStartSetting, AnEmptyValueCountsAsOff) {
  kit::TempWorld world;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, kRunKey, &key), ERROR_SUCCESS);
  ASSERT_TRUE(RegSetSzValue(key, L"dvgame_sg7", L""));
  RegCloseKey(key);
  EXPECT_FALSE(IsAutoStartEnabled("sg7"));
}

}  // namespace
}  // namespace GAMELAUNCHER
