/*
 * The device id is the MD5 hex of the first chosen Ethernet adapter's MAC, or, with no Ethernet
 * adapter, the MD5 hex of a GUID stored under HKEY_CURRENT_USER\Software\dvLauncher as
 * device_guid. Either way, repeated calls and a separate process give the same id, while a second
 * TempWorld gives a different one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "support/system/device_id.h"
#include "support/system/registry_key.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

KIT_CHILD_MODE(report_device_id) {
  std::string id;
  GetDeviceId(id);
  std::ofstream(args.at(0)) << id;
  return 0;
}

// Runs GetDeviceId in a child process through the report_device_id mode and reads back the file
// the child wrote, so a match shows the id is the same outside this process.
std::string IdOfAnotherRun(const kit::TempWorld& world) {
  std::string report = world.Path("id.txt");
  EXPECT_EQ(kit::ChildProcess::StartMode("report_device_id", {report}).Wait(), 0);
  return kit::ReadFile(report);
}

TEST(DeviceId, FromTheFirstEthernetAddress) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_ADAPTERS",
               "wlan0,wifi,up,02:00:00:00:00:02,10.0.0.2;eth9,ethernet,up,00:11:22:33:44:55:66:77;"
               "eth0,ethernet,up,02:00:5e:10:0a:01,192.168.1.5/24;eth1,ethernet,up,02:00:00:00:00:03");
  std::string mac;
  EXPECT_TRUE(GetMacAddress(mac));
  // eth9 is the first Ethernet adapter listed but is passed over; eth0 is chosen, and its MAC
  // comes back with upper-case hex digits.
  EXPECT_EQ(mac, "02:00:5E:10:0A:01");
  std::string id;
  GetDeviceId(id);
  EXPECT_EQ(id, Md5Hex("02:00:5E:10:0A:01"));
  EXPECT_EQ(IdOfAnotherRun(world), id);
}

TEST(DeviceId, StableWithoutAnEthernetAdapter) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_ADAPTERS", "wlan0,wifi,up,02:00:00:00:00:02,10.0.0.2");
  std::string mac = "unchanged";
  // The call fails and leaves its argument as it was.
  EXPECT_FALSE(GetMacAddress(mac));
  EXPECT_EQ(mac, "unchanged");
  std::string first;
  std::string second;
  GetDeviceId(first);
  GetDeviceId(second);
  EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}")));
  EXPECT_EQ(second, first);
  EXPECT_EQ(IdOfAnotherRun(world), first);

  RegistryKey key;
  // Opening with true and false finds a key that GetDeviceId itself must have written, since
  // nothing in this test creates it.
  ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, L"Software\\dvLauncher", true, false));
  std::wstring guid;
  ASSERT_TRUE(key.GetString(L"device_guid", guid));
  EXPECT_TRUE(std::regex_match(WideToUtf8(guid), std::regex("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-"
                                                            "[0-9A-F]{12}\\}")));
  EXPECT_EQ(first, Md5Hex(WideToUtf8(guid)));

  kit::TempWorld otherMachine;
  otherMachine.SetEnv("DV_WIN32_ADAPTERS", "");
  std::string other;
  GetDeviceId(other);
  EXPECT_NE(other, first);
}

TEST(DeviceId, Md5HexAndEmptyTexts) {
  // An empty text gives an empty string rather than a 32-digit digest.
  EXPECT_EQ(Md5Hex(""), "");
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5Hex(std::string("abc\0def", 7)), "900150983cd24fb0d6963f7d28e17f72");  // up to the zero byte
  EXPECT_EQ(GetCpuIdText(), "");
  EXPECT_EQ(GetStaticTextLong(), "");
  EXPECT_EQ(GetStaticTextShort(), "");
}

}  // namespace
}  // namespace GAMELAUNCHER
