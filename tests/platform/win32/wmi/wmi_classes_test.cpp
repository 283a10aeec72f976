// The WMI classes read from fixture folders that stand in for /sys, /proc and /etc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/temp_world.h"
#include "wmi/wmi_query_support.h"

namespace {

using wmi_test::ObjectValues;
using wmi_test::WmiConnection;

// An SMBIOS memory-device record (type 17) of the given length; an empty text has no string.
std::string MemoryRecord(std::size_t length, unsigned size, unsigned speed, std::uint32_t extendedSize,
                         const std::string& manufacturer, const std::string& serial) {
  // The string starts as length zero bytes for the formatted part; strings and the closing
  // terminators are appended after it.
  std::string bytes(length, '\0');
  auto put16 = [&](std::size_t at, unsigned value) {
    // A field that does not fit in the given length is left out, which lets short records stand
    // for older layouts.
    if (at + 2 > length) return;
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
  };
  bytes[0] = 17;
  // Byte 1 is the formatted length, so 0x15 here cuts off everything from offset 0x15 on, the
  // speed included.
  bytes[1] = static_cast<char>(length);
  put16(0x0C, size);
  put16(0x15, speed);
  // The 32-bit extended size is split into two 16-bit words at 0x1C and 0x1E.
  put16(0x1C, extendedSize & 0xFFFF);
  put16(0x1E, extendedSize >> 16);
  // String fields hold 1-based indexes into the strings after the formatted part; an empty text
  // leaves its index at 0, meaning no string.
  char next = 1;
  for (auto [offset, text] : {std::pair<std::size_t, std::string>{0x17, manufacturer}, {0x18, serial}}) {
    if (text.empty() || offset >= length) continue;
    bytes[offset] = next++;
    bytes += text + '\0';
  }
  // Appends the last terminator: the record always ends in two zero bytes, also when it has no
  // strings.
  bytes += '\0';
  return bytes;
}

// Every DMI file gets a trailing newline, which the expected values show removed.
TEST(WmiClasses, ComputerSystemBiosAndBoardFromDmi) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_DMI_ID", world.Path("dmi"));
  world.WriteFile("dmi/sys_vendor", "LENOVO\n");
  world.WriteFile("dmi/product_name", "20XW0055GE\n");
  world.WriteFile("dmi/bios_vendor", "LENOVO\n");
  world.WriteFile("dmi/bios_date", "03/15/2021\n");
  world.WriteFile("dmi/board_vendor", "LENOVO\n");
  world.WriteFile("dmi/board_name", "20XW0055GE\n");
  world.WriteFile("dmi/board_version", "SDK0J40697 WIN\n");
  WmiConnection wmi;

  struct Case {
    const char* name;
    const char* chassis;  // null: no file
    const wchar_t* systemType;
  };
  const Case cases[] = {
      {"notebook", "10", L"2"},    {"convertible", "31", L"2"},        {"tower", "7", L"1"},
      {"all in one", "13", L"1"},  {"rack mount", "23", L"4"},         {"other", "1", L"0"},
      {"not a number", "x", L"0"}, {"no chassis file", nullptr, L"0"},
  };
  // Each case first deletes chassis_type so the case without a file really has none.
  for (const Case& c : cases) {
    std::remove(world.Path("dmi/chassis_type").c_str());
    if (c.chassis) world.WriteFile("dmi/chassis_type", std::string(c.chassis) + "\n");
    // The number in chassis_type maps to PCSystemType, e.g. 10 to 2 and 23 to 4; an unknown,
    // non-numeric or absent value gives 0.
    EXPECT_EQ(wmi.Query(L"Win32_ComputerSystem", {L"Manufacturer", L"Model", L"PCSystemType"}),
              (std::vector<ObjectValues>{
                  {{L"Manufacturer", L"\"LENOVO\""}, {L"Model", L"\"20XW0055GE\""}, {L"PCSystemType", c.systemType}}}))
        << c.name;
  }

  // Serial numbers are root's: without the files they are null.
  EXPECT_EQ(wmi.Query(L"Win32_BIOS", {L"Manufacturer", L"ReleaseDate", L"SerialNumber"}),
            (std::vector<ObjectValues>{{{L"Manufacturer", L"\"LENOVO\""},
                                        {L"ReleaseDate", L"\"20210315000000.000000+000\""},
                                        {L"SerialNumber", L"null"}}}));
  // Name is always "Base Board"; the other fields come straight from the board files, and the
  // serial is null without its file.
  EXPECT_EQ(wmi.Query(L"Win32_BaseBoard", {L"Name", L"Manufacturer", L"Product", L"Version", L"SerialNumber"}),
            (std::vector<ObjectValues>{{{L"Name", L"\"Base Board\""},
                                        {L"Manufacturer", L"\"LENOVO\""},
                                        {L"Product", L"\"20XW0055GE\""},
                                        {L"Version", L"\"SDK0J40697 WIN\""},
                                        {L"SerialNumber", L"null"}}}));

  // A date in any other form, such as ISO year-month-day, gives null.
  world.WriteFile("dmi/bios_date", "2021-03-15\n");
  EXPECT_EQ(wmi.Query(L"Win32_BIOS", {L"ReleaseDate"}), (std::vector<ObjectValues>{{{L"ReleaseDate", L"null"}}}));
  // A DMI folder that does not exist gives null strings and a system type of 0, not an error.
  world.SetEnv("DV_WIN32_DMI_ID", world.Path("no-dmi"));  // a machine without SMBIOS
  EXPECT_EQ(wmi.Query(L"Win32_ComputerSystem", {L"Manufacturer", L"PCSystemType"}),
            (std::vector<ObjectValues>{{{L"Manufacturer", L"null"}, {L"PCSystemType", L"0"}}}));
}

TEST(WmiClasses, ProcessorsPerPackage) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_CPUINFO", world.Path("cpuinfo"));
  world.SetEnv("DV_WIN32_CPU_SYSFS", world.Path("cpu"));
  std::string cpuinfo;
  // Two packages of two cores with two threads each, listed interleaved as the kernel may.
  for (int processor = 0; processor < 8; ++processor) {
    // Even processors go to package 0 and odd ones to package 1, while processor / 4 makes core
    // ids 0,0,0,0,1,1,1,1, so each package has cores 0 and 1 with two threads on each.
    int package = processor % 2;
    cpuinfo += "processor\t: " + std::to_string(processor) +
               "\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 158\n"
               "model name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\nstepping\t: 10\ncpu MHz\t\t: 800.012\n"
               "physical id\t: " +
               std::to_string(package) + "\nsiblings\t: 4\ncore id\t\t: " + std::to_string(processor / 4) +
               "\ncpu cores\t: 2\nflags\t\t: fpu vme lm sse\n\n";
  }
  world.WriteFile("cpuinfo", cpuinfo);
  // The maximum frequency is in kHz: 4600000 becomes a MaxClockSpeed of 4600 MHz.
  world.WriteFile("cpu/cpu0/cpufreq/cpuinfo_max_freq", "4600000\n");
  WmiConnection wmi;
  const std::vector<std::wstring> properties = {L"Name",
                                                L"Description",
                                                L"Manufacturer",
                                                L"NumberOfCores",
                                                L"ThreadCount",
                                                L"MaxClockSpeed",
                                                L"NumberOfLogicalProcessors"};
  // Each package gives one object, listed by package number; the Description is built from cpu
  // family, model and stepping.
  ObjectValues first = {{L"Name", L"\"Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\""},
                        {L"Description", L"\"Intel64 Family 6 Model 158 Stepping 10\""},
                        {L"Manufacturer", L"\"GenuineIntel\""},
                        {L"NumberOfCores", L"2"},
                        {L"NumberOfLogicalProcessors", L"4"},
                        {L"ThreadCount", L"4"},
                        {L"MaxClockSpeed", L"4600"}};
  ObjectValues second = first;
  second[L"MaxClockSpeed"] = L"800";  // cpu1 has no frequency driver: the clock of the moment
  EXPECT_EQ(wmi.Query(L"Win32_Processor", properties), (std::vector<ObjectValues>{first, second}));

  // A board without x86 facts or package numbers: one package, cores counted from the core ids;
  // the block about the board itself is no processor.
  world.WriteFile(
      "cpuinfo",
      "processor\t: 0\nBogoMIPS\t: 48.00\ncore id\t: 0\n\nprocessor\t: 1\nBogoMIPS\t: 48.00\ncore id\t: 1\n\n"
      "processor\t: 2\nBogoMIPS\t: 48.00\ncore id\t: 1\n\nHardware\t: BCM2835\nRevision\t: c03112\n");
  // Core ids 0, 1 and 1 give 2 distinct cores over 3 logical processors; the block with Hardware
  // and Revision has no processor line and is not counted, and cpu0's frequency file still gives
  // 4600.
  EXPECT_EQ(wmi.Query(L"Win32_Processor", properties), (std::vector<ObjectValues>{{{L"Name", L"null"},
                                                                                   {L"Description", L"null"},
                                                                                   {L"Manufacturer", L"null"},
                                                                                   {L"NumberOfCores", L"2"},
                                                                                   {L"NumberOfLogicalProcessors", L"3"},
                                                                                   {L"ThreadCount", L"3"},
                                                                                   {L"MaxClockSpeed", L"4600"}}}));
  // Without a cpuinfo file there are no processor objects at all.
  world.SetEnv("DV_WIN32_CPUINFO", world.Path("missing"));
  EXPECT_TRUE(wmi.Query(L"Win32_Processor", properties).empty());
}

TEST(WmiClasses, DiskDrivesOfTheBlockDevices) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_BLOCK", world.Path("block"));
  // Sizes are counts of 512-byte sectors: 1000215216 gives 512110190592 bytes and 3145728 gives
  // 1610612736.
  world.WriteFile("block/nvme0n1/dev", "259:0\n");
  world.WriteFile("block/nvme0n1/size", "1000215216\n");
  // The trailing spaces of the model are trimmed from the Caption.
  world.WriteFile("block/nvme0n1/device/model", "Samsung SSD 970 EVO Plus 500GB          \n");
  world.WriteFile("block/nvme0n1/device/serial", "S4EVNX0N123456\n");
  world.WriteFile("block/sda/dev", "8:0\n");
  world.WriteFile("block/sda/size", "3145728\n");  // 1.5 GiB
  world.WriteFile("block/sda/device/model", "USB Flash\n");
  world.WriteFile("block/sdb/dev", "8:16\n");
  // A size of 0 gives a null Size, yet the drive is still listed.
  world.WriteFile("block/sdb/size", "0\n");  // a card reader without a card
  world.WriteFile("block/sdb/device/model", "Card Reader\n");
  // loop0 has no device folder, and sr0 has no size file; neither shows up among the drives.
  world.WriteFile("block/loop0/dev", "7:0\n");  // no hardware below it
  world.WriteFile("block/loop0/size", "100\n");
  world.WriteFile("block/sr0/dev", "11:0\n");
  world.WriteFile("block/sr0/device/model", "DVD-RW\n");
  WmiConnection wmi;
  EXPECT_EQ(wmi.Query(L"Win32_DiskDrive", {L"Caption", L"PNPDeviceID", L"SerialNumber", L"Size"}),
            (std::vector<ObjectValues>{
                {{L"Caption", L"\"USB Flash\""},
                 {L"PNPDeviceID", L"\"BLOCK\\SDA\""},
                 {L"SerialNumber", L"null"},
                 {L"Size", L"\"1610612736\""}},
                {{L"Caption", L"\"Card Reader\""},
                 {L"PNPDeviceID", L"\"BLOCK\\SDB\""},
                 {L"SerialNumber", L"null"},
                 {L"Size", L"null"}},
                {{L"Caption", L"\"Samsung SSD 970 EVO Plus 500GB\""},
                 {L"PNPDeviceID", L"\"BLOCK\\NVME0N1\""},
                 {L"SerialNumber", L"\"S4EVNX0N123456\""},
                 {L"Size", L"\"512110190592\""}},
            }));
}

TEST(WmiClasses, OperatingSystemNamesTheSystemAndReportsTheStandInsVersion) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_OS_RELEASE", world.Path("os-release"));
  // BuildNumber is the third part of this version, 22631.
  world.SetEnv("DV_WIN32_OS_VERSION", "10.0.22631");
  world.SetEnv("DV_WIN32_PROCESSOR_ARCHITECTURE", "x86");
  world.SetEnv("DV_WIN32_USER_NAME", "player");
  // The PRETTY_NAME is preferred over NAME; its outer quotes are stripped and the backslash
  // escapes undone, leaving the inner quotes in the caption.
  world.WriteFile("os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (\\\"bookworm\\\")\"\n");
  WmiConnection wmi;
  const std::vector<std::wstring> properties = {L"Caption",        L"BuildNumber",    L"Version",     L"InstallDate",
                                                L"OSArchitecture", L"RegisteredUser", L"SerialNumber"};
  EXPECT_EQ(wmi.Query(L"Win32_OperatingSystem", properties),
            (std::vector<ObjectValues>{{{L"Caption", L"\"Debian GNU/Linux 12 (\"bookworm\")\""},
                                        {L"BuildNumber", L"\"22631\""},
                                        {L"Version", L"\"10.0.22631\""},
                                        {L"InstallDate", L"null"},
                                        {L"OSArchitecture", L"\"32-bit\""},
                                        {L"RegisteredUser", L"\"player\""},
                                        {L"SerialNumber", L"null"}}}));

  struct Case {
    const char* name;
    const char* file;
    const wchar_t* caption;
  };
  // Single quotes and bare values are accepted too; NAME is used only when PRETTY_NAME is missing,
  // and neither gives null.
  const Case cases[] = {
      {"single quotes", "PRETTY_NAME='Arch Linux'\n", L"\"Arch Linux\""},
      {"bare value", "PRETTY_NAME=Alpine\n", L"\"Alpine\""},
      {"name without a pretty name", "NAME=\"Fedora Linux\"\n", L"\"Fedora Linux\""},
      {"neither", "ID=debian\n", L"null"},
  };
  for (const Case& c : cases) {
    world.WriteFile("os-release", c.file);
    EXPECT_EQ(wmi.Query(L"Win32_OperatingSystem", {L"Caption"}), (std::vector<ObjectValues>{{{L"Caption", c.caption}}}))
        << c.name;
  }
}

TEST(WmiClasses, MemoryModulesFromSmbiosElseOneOfTheTotal) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_DMI_ENTRIES", world.Path("entries"));
  // With no SMBIOS entries the total of 16384 MiB becomes one module of 17179869184 bytes with the
  // other fields null.
  world.SetEnv("DV_WIN32_MEMORY", "16384");
  const std::vector<std::wstring> properties = {L"Name", L"Manufacturer", L"SerialNumber", L"Speed", L"Capacity"};
  WmiConnection wmi;
  EXPECT_EQ(wmi.Query(L"Win32_PhysicalMemory", properties),
            (std::vector<ObjectValues>{{{L"Name", L"\"Physical Memory\""},
                                        {L"Manufacturer", L"null"},
                                        {L"SerialNumber", L"null"},
                                        {L"Speed", L"null"},
                                        {L"Capacity", L"\"17179869184\""}}}));

  // Size 8192 is in MiB, giving 8589934592 bytes.
  world.WriteFile("entries/17-0/raw", MemoryRecord(0x28, 8192, 3200, 0, "Samsung", "12345678"));
  // A size of 0 is an empty slot and yields no module.
  world.WriteFile("entries/17-1/raw", MemoryRecord(0x28, 0, 0, 0, "", ""));                    // an empty slot
  // The size 0x7FFF defers to the extended size, 32768 MiB, that is 34359738368 bytes.
  world.WriteFile("entries/17-2/raw", MemoryRecord(0x28, 0x7FFF, 0, 32768, "Micron", ""));     // 32 GiB
  // The top bit 0x8000 switches the unit to KiB: 16384 KiB is 16777216 bytes. At length 0x1B the
  // speed and serial fit but the extended size at 0x1C does not.
  world.WriteFile("entries/17-10/raw", MemoryRecord(0x1B, 0x8000 | 16384, 2400, 0, "", "S"));  // 16 MiB in KiB
  // At length 0x15 the speed word does not fit, so Speed is null, and 4096 MiB gives 4294967296
  // bytes.
  world.WriteFile("entries/17-11/raw", MemoryRecord(0x15, 4096, 0, 0, "", ""));  // too old to tell a speed
  // Its bytes still say type 17, yet it is left out, so the entry folder name decides which
  // entries are modules.
  world.WriteFile("entries/16-0/raw", MemoryRecord(0x17, 8192, 0, 0, "", ""));   // the array, not a module
  // Only three bytes while the length byte claims 0x30, so this record is skipped.
  world.WriteFile("entries/17-3/raw", std::string("\x11\x30\x00", 3));           // cut short
  // Modules follow the numeric index after the dash, 0, 2, 10, 11, so 17-10 comes after 17-2
  // though it sorts before it as text.
  EXPECT_EQ(wmi.Query(L"Win32_PhysicalMemory", properties),
            (std::vector<ObjectValues>{{{L"Name", L"\"Physical Memory\""},
                                        {L"Manufacturer", L"\"Samsung\""},
                                        {L"SerialNumber", L"\"12345678\""},
                                        {L"Speed", L"3200"},
                                        {L"Capacity", L"\"8589934592\""}},
                                       {{L"Name", L"\"Physical Memory\""},
                                        {L"Manufacturer", L"\"Micron\""},
                                        {L"SerialNumber", L"null"},
                                        {L"Speed", L"null"},
                                        {L"Capacity", L"\"34359738368\""}},
                                       {{L"Name", L"\"Physical Memory\""},
                                        {L"Manufacturer", L"null"},
                                        {L"SerialNumber", L"\"S\""},
                                        {L"Speed", L"2400"},
                                        {L"Capacity", L"\"16777216\""}},
                                       {{L"Name", L"\"Physical Memory\""},
                                        {L"Manufacturer", L"null"},
                                        {L"SerialNumber", L"null"},
                                        {L"Speed", L"null"},
                                        {L"Capacity", L"\"4294967296\""}}}));
}

TEST(WmiClasses, VideoControllersAreTheGraphicsAdapters) {
  kit::TempWorld world;
  // Entries are separated by semicolons, each holding vendor:device, memory in MiB and the name.
  world.SetEnv("DV_WIN32_GPUS", "10de:2504,12288,NVIDIA GeForce RTX 3060;8086:4680,0,Intel(R) UHD Graphics 770");
  WmiConnection wmi;
  // 12288 MiB is more than 32 bits hold, so AdapterRAM reads 4293918720, which is 4095 MiB; 0 MiB
  // gives null.
  EXPECT_EQ(wmi.Query(L"Win32_VideoController", {L"Name", L"PNPDeviceID", L"AdapterRAM"}),
            (std::vector<ObjectValues>{{{L"Name", L"\"NVIDIA GeForce RTX 3060\""},
                                        {L"PNPDeviceID", L"\"PCI\\VEN_10DE&DEV_2504&SUBSYS_00000000&REV_00\""},
                                        {L"AdapterRAM", L"4293918720"}},
                                       {{L"Name", L"\"Intel(R) UHD Graphics 770\""},
                                        {L"PNPDeviceID", L"\"PCI\\VEN_8086&DEV_4680&SUBSYS_00000000&REV_00\""},
                                        {L"AdapterRAM", L"null"}}}));
  // An empty list gives no video controllers.
  world.SetEnv("DV_WIN32_GPUS", "");
  EXPECT_TRUE(wmi.Query(L"Win32_VideoController", {L"Name"}).empty());
}

TEST(WmiClasses, NetworkAdaptersWithoutLoopback) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_ADAPTERS",
               "lo,loopback,up,,127.0.0.1/8;eth0,ethernet,up,02:00:0a:00:00:01,192.168.1.5/24;wlan0,wifi,down,;"
               "wwan0,cellular,up,");
  WmiConnection wmi;
  // lo is dropped; the MAC is upper-cased and null when empty; an adapter that is down is still
  // listed, wifi counts as Ethernet 802.3 and cellular as WAN.
  EXPECT_EQ(wmi.Query(L"Win32_NetworkAdapter", {L"Name", L"Description", L"MACAddress", L"AdapterType"}),
            (std::vector<ObjectValues>{{{L"Name", L"\"eth0\""},
                                        {L"Description", L"\"eth0\""},
                                        {L"MACAddress", L"\"02:00:0A:00:00:01\""},
                                        {L"AdapterType", L"\"Ethernet 802.3\""}},
                                       {{L"Name", L"\"wlan0\""},
                                        {L"Description", L"\"wlan0\""},
                                        {L"MACAddress", L"null"},
                                        {L"AdapterType", L"\"Ethernet 802.3\""}},
                                       {{L"Name", L"\"wwan0\""},
                                        {L"Description", L"\"wwan0\""},
                                        {L"MACAddress", L"null"},
                                        {L"AdapterType", L"\"Wide Area Network (WAN)\""}}}));
}

// Every class answers on this machine, with every property it declares.
TEST(WmiClasses, TheMachineItselfAnswersEveryClass) {
  struct Case {
    const wchar_t* className;
    std::vector<std::wstring> properties;
  };
  // Each class is queried with every property it declares.
  const Case cases[] = {
      {L"Win32_ComputerSystem", {L"Manufacturer", L"Model", L"PCSystemType"}},
      {L"Win32_BIOS", {L"Manufacturer", L"ReleaseDate", L"SerialNumber"}},
      {L"Win32_BaseBoard", {L"Name", L"Manufacturer", L"Product", L"Version", L"SerialNumber"}},
      {L"Win32_OperatingSystem",
       {L"Caption", L"BuildNumber", L"Version", L"InstallDate", L"OSArchitecture", L"RegisteredUser", L"SerialNumber"}},
      {L"Win32_Processor",
       {L"Name", L"Description", L"Manufacturer", L"NumberOfCores", L"NumberOfLogicalProcessors", L"ThreadCount",
        L"MaxClockSpeed"}},
      {L"Win32_PhysicalMemory", {L"Name", L"Manufacturer", L"SerialNumber", L"Speed", L"Capacity"}},
      {L"Win32_DiskDrive", {L"Caption", L"PNPDeviceID", L"SerialNumber", L"Size"}},
      {L"Win32_VideoController", {L"Name", L"PNPDeviceID", L"AdapterRAM"}},
      {L"Win32_NetworkAdapter", {L"Name", L"Description", L"Manufacturer", L"MACAddress", L"AdapterType"}},
  };
  WmiConnection wmi;
  for (const Case& c : cases) wmi.Query(c.className, c.properties);  // each Get is checked inside
  EXPECT_FALSE(wmi.Query(L"Win32_Processor", {L"Name"}).empty());
  // Physical memory must give at least one module, since it falls back to one of the total.
  EXPECT_EQ(wmi.Query(L"Win32_PhysicalMemory", {L"Name"}).size() >= 1, true);
}

}  // namespace
