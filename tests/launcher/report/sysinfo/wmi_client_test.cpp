// The collector's WMI client against the WMI stand-in on a fixture machine.
#include "report/sysinfo/wmi_client.h"

#include <gtest/gtest.h>

#include <thread>

#include "kit/temp_world.h"
#include "sysinfo/machine_fixture.h"

namespace {

using namespace GAMELAUNCHER;

// COM for the test's thread, as the report's run sets it up.
class ComApartment {
 public:
  // A single-threaded apartment for the object's scope. Copies are deleted so that each object
  // calls CoUninitialize once.
  ComApartment() { EXPECT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  ~ComApartment() { CoUninitialize(); }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
};

// Starts from the fixture machine and changes what the sums depend on: three disks, a third memory
// module, no video controller and two monitors.
TEST(WmiClient, CollectsTheMachine) {
  kit::TempWorld world;
  report_test::MachineFixture machine(world);
  machine.ClearDisks();
  machine.AddDisk("sda", "8:0", 3ull << 20);  // 1.5 GiB: whole GiB per drive before the sum
  machine.AddDisk("sdb", "8:16", 3ull << 20);
  machine.AddDisk("sdc", "8:32", 0);     // no size: adds nothing
  machine.AddMemoryModule("17-2", 512);  // counts as 0 GiB
  world.SetEnv("DV_WIN32_GPUS", "");     // no video controller
  world.SetEnv("DV_WIN32_DISPLAY", "1920x1080;2560x1440@1920,0");
  ComApartment com;
  std::string error;
  // Connect and CollectAll print progress, and the captured text is checked at the end.
  testing::internal::CaptureStdout();
  std::unique_ptr<WmiClient> client = WmiClient::Connect(error);
  ASSERT_NE(client, nullptr) << error;
  HardwareInfo info;
  ASSERT_TRUE(client->CollectAll(info)) << client->errorText();
  std::string output = testing::internal::GetCapturedStdout();

  EXPECT_EQ(info.manufacturer, L"LENOVO");
  EXPECT_EQ(info.model, L"ThinkPad X1");
  EXPECT_EQ(info.systemType, 2);
  EXPECT_FALSE(info.touchDevice);
  EXPECT_EQ(info.os.caption, L"Debian GNU/Linux 12");
  EXPECT_EQ(info.os.version, L"10.0.19045");
  // Taken from the version text 10.0.19045.
  EXPECT_EQ(info.os.buildNumber, L"19045");
  EXPECT_TRUE(info.videoControllers.empty());
  ASSERT_EQ(info.monitors.size(), 2u);
  EXPECT_EQ(info.monitors[0].rcMonitor.right - info.monitors[0].rcMonitor.left, 2560);  // largest first
  EXPECT_EQ(info.monitors[0].dwFlags, 0u);
  EXPECT_EQ(info.monitors[1].dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
  ASSERT_EQ(info.diskDrives.size(), 3u);
  EXPECT_EQ(info.diskDrives[0].caption, L"Disk sda");
  EXPECT_EQ(info.diskDrives[0].sizeGb, 1u);
  EXPECT_EQ(info.diskDrives[2].sizeGb, 0u);
  // Summed from the rounded sizes: 1 + 1 + 0 = 2, not the 3 GiB the raw sizes would give.
  EXPECT_EQ(info.totalDiskGb, 2u);
  EXPECT_GT(info.freeDiskMb, 0u);
  ASSERT_EQ(info.memoryModules.size(), 3u);
  EXPECT_EQ(info.memoryModules[0].manufacturer, L"Samsung");
  EXPECT_EQ(info.memoryModules[0].speed, 3200);
  EXPECT_EQ(info.memoryModules[2].capacityGb, 0u);
  // 8 + 8 + 0, from the fixture's two modules and the 512 MiB one.
  EXPECT_EQ(info.totalMemoryGb, 16u);
  ASSERT_EQ(info.processors.size(), 1u);
  EXPECT_EQ(info.processors[0].name, L"Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz");
  EXPECT_EQ(info.processors[0].manufacturer, L"GenuineIntel");
  // The 6 comes from the cpu cores line; the 12 logical processors and threads match the twelve
  // entries with 12 siblings.
  EXPECT_EQ(info.processors[0].cores, 6);
  EXPECT_EQ(info.processors[0].logicalProcessors, 12);
  EXPECT_EQ(info.processors[0].threads, 12);
  EXPECT_DOUBLE_EQ(info.processors[0].clockGhz, 3.6);
  // Monitors are printed in the display list's order, primary first, unlike the sorted
  // info.monitors. The fixture's 3600000 kHz clock prints with two decimals.
  EXPECT_EQ(output,
            "Connected to ROOT\\CIMV2 WMI namespace\n"
            "is MONITORINFOF_PRIMARY:1\nwidth:1920\nheight1080\n"
            "is MONITORINFOF_PRIMARY:0\nwidth:2560\nheight1440\n"
            "3.60\n");
}

TEST(WmiClient, OtherQueriesOfTheInterface) {
  kit::TempWorld world;
  report_test::MachineFixture machine(world);
  world.WriteFile("machine/dmi/bios_vendor", "LENOVO\n");
  world.WriteFile("machine/dmi/bios_date", "03/15/2021\n");
  world.WriteFile("machine/dmi/board_name", "20XW0055GE\n");
  world.SetEnv("DV_WIN32_ADAPTERS", "eth0,ethernet,up,02:00:0a:00:00:01,192.168.1.5/24");
  ComApartment com;
  std::string error;
  std::unique_ptr<WmiClient> client = WmiClient::Connect(error);
  ASSERT_NE(client, nullptr) << error;
  BiosInfo bios;
  ASSERT_TRUE(client->GetBios(bios));
  EXPECT_EQ(bios.manufacturer, L"LENOVO");
  // The month/day/year date comes back in DMTF datetime form: 03/15/2021 becomes 20210315 followed
  // by a zero time and offset.
  EXPECT_EQ(bios.releaseDate, L"20210315000000.000000+000");
  EXPECT_EQ(bios.serialNumber, L"");  // null: the field stays as it was
  BaseBoardInfo board;
  ASSERT_TRUE(client->GetBaseBoard(board));
  EXPECT_EQ(board.name, L"Base Board");
  EXPECT_EQ(board.product, L"20XW0055GE");
  std::vector<NetworkAdapterInfo> adapters;
  ASSERT_TRUE(client->GetNetworkAdapters(adapters));
  ASSERT_EQ(adapters.size(), 1u);
  // The MAC address is upper-cased, and the kind ethernet is reported as Ethernet 802.3.
  EXPECT_EQ(adapters[0].macAddress, L"02:00:0A:00:00:01");
  EXPECT_EQ(adapters[0].adapterType, L"Ethernet 802.3");
  EXPECT_EQ(client->errorText(), "");
}

TEST(WmiClient, FailuresGiveTheirTexts) {
  kit::TempWorld world;
  report_test::MachineFixture machine(world);
  std::string error;
  std::unique_ptr<WmiClient> client;
  // Connect fails at the security step on a thread where COM was never initialised, returning null
  // and setting the error text.
  std::thread([&] { client = WmiClient::Connect(error); }).join();  // a thread without COM
  EXPECT_EQ(client, nullptr);
  EXPECT_EQ(error, "Failed to initialize security. Error code = 0x800401f0\n");

  ComApartment com;
  client = WmiClient::Connect(error);
  ASSERT_NE(client, nullptr) << error;
  EXPECT_EQ(client->Query(L"Win32_Fan"), nullptr);
  EXPECT_EQ(client->errorText(), "Query for xxx failed. Error code = 0x80041010\n");
  BiosInfo bios;
  EXPECT_FALSE(client->GetBios(bios));  // the interfaces are gone
  HardwareInfo info;
  EXPECT_FALSE(client->CollectAll(info));
  EXPECT_EQ(client->errorText(), "Query for xxx failed. Error code = 0x80041010\n");
}

// Two clients in one apartment both connect, so the second Connect must get past the process-wide
// COM security that the first has already set.
TEST(WmiClient, ASecondClientOfTheProcessConnects) {
  kit::TempWorld world;
  report_test::MachineFixture machine(world);
  ComApartment com;
  std::string error;
  std::unique_ptr<WmiClient> first = WmiClient::Connect(error);
  std::unique_ptr<WmiClient> second = WmiClient::Connect(error);  // the security defaults are set by now
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr) << error;
}

}  // namespace
