/*
 * Tests enabling and disabling start at login through a child process that runs from a copy of the
 * test program placed at a chosen path. That path's folder decides where config.ini is written,
 * and the Run key value under HKEY_CURRENT_USER is checked after each call. The child's exit code
 * carries the call's boolean result back to the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/child_process.h"
#include "kit/placed_program.h"
#include "kit/temp_world.h"
#include "support/shell/autostart.h"
#include "support/system/registry_key.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// args: "enable" with the arguments and the value name, or "disable" with the value name. Exits
// with 0 when the call returned true, 1 when false.
KIT_CHILD_MODE(autostart) {
  bool result = args.at(0) == "enable" ? EnableAutoStart(Utf8ToWide(args.at(1)), Utf8ToWide(args.at(2)))
                                       : DisableAutoStart(Utf8ToWide(args.at(1)));
  return result ? 0 : 1;
}

// Opens the Run key under the current user and reads one named value. False when the key or the
// value is missing.
bool ReadRunValue(const std::wstring& name, std::wstring& value) {
  RegistryKey key;
  return key.Open(HKEY_CURRENT_USER, kRunKey, true, false) && key.GetString(name, value);
}

TEST(AutoStart, EnableAndDisableFromTheLaunchersFolder) {
  kit::TempWorld world;
  std::string launcher = world.Path("Games/x.exe");
  // The child must run from this path, since the launcher's own folder decides where config.ini
  // goes.
  kit::PlaceProgram(launcher);
  std::string config = world.Path("Games/config.ini");

  EXPECT_EQ(
      kit::ChildProcess::Start(launcher, {"--kit-child=autostart", "enable", "/auto_start=1", "dvgame_abc"}).Wait(), 0);
  std::wstring value;
  ASSERT_TRUE(ReadRunValue(L"dvgame_abc", value));
  // The value is the quoted launcher path, two spaces, then the arguments.
  EXPECT_EQ(value, L"\"" + Utf8ToWide(launcher) + L"\"  /auto_start=1");
  EXPECT_EQ(kit::ReadFile(config), "[General]\r\nauto_startup=1\r\n");

  EXPECT_EQ(kit::ChildProcess::Start(launcher, {"--kit-child=autostart", "disable", "dvgame_abc"}).Wait(), 0);
  EXPECT_FALSE(ReadRunValue(L"dvgame_abc", value));
  EXPECT_EQ(kit::ReadFile(config), "[General]\r\nauto_startup=0\r\n");

  // Nothing left to delete: the setting is written all the same.
  EXPECT_EQ(kit::ChildProcess::Start(launcher, {"--kit-child=autostart", "disable", "dvgame_abc"}).Wait(), 1);
  EXPECT_EQ(kit::ReadFile(config), "[General]\r\nauto_startup=0\r\n");
}

// With no value to remove the call fails, but config.ini in the launcher's folder still gets
// auto_startup set to 0.
TEST(AutoStart, DisableWithoutRunKey) {
  kit::TempWorld world;
  std::string launcher = world.Path("app/launcher");
  kit::PlaceProgram(launcher);
  EXPECT_EQ(kit::ChildProcess::Start(launcher, {"--kit-child=autostart", "disable", "dvgame_x"}).Wait(), 1);
  EXPECT_EQ(kit::ReadFile(world.Path("app/config.ini")), "[General]\r\nauto_startup=0\r\n");
}

}  // namespace
}  // namespace GAMELAUNCHER
