/*
 * Builds a fake machine inside a kit::TempWorld by pointing each DV_WIN32_* environment variable
 * at a folder or file of the world, or giving it a value directly, and then writing the default
 * contents. The setters rewrite single parts afterwards. The block-device tree and the SMBIOS
 * entry tree are each wiped and recreated by their Clear call, and Add calls then fill them.
 * MemoryModuleRecord supplies the raw bytes each memory entry holds. The two registry helpers open
 * or create a key and write one value.
 */
#include "sysinfo/machine_fixture.h"

#include <filesystem>

namespace report_test {

// Builds a 0x28-byte formatted area of little-endian fields, followed by the string set: the
// manufacturer, its terminator, and one more NUL that ends the set. Byte 0x17 = 1 therefore refers
// to that first string.
std::string MemoryModuleRecord(unsigned mib, unsigned speed, const std::string& manufacturer) {
  const std::size_t length = 0x28;
  std::string bytes(length, '\0');
  auto put16 = [&](std::size_t at, unsigned value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  };
  bytes[0] = 17;
  bytes[1] = static_cast<char>(length);
  // Sizes below 0x7FFF fit the word at 0x0C. Larger sizes put 0x7FFF there and split the MiB over
  // two words. For example, 8192 writes 0x00,0x20 at 0x0C, while 40000 writes 0x7FFF at 0x0C,
  // 0x9C40 at 0x1C and 0 at 0x1E.
  if (mib < 0x7FFF) {
    put16(0x0C, mib);
  } else {
    put16(0x0C, 0x7FFF);
    put16(0x1C, mib & 0xFFFF);
    put16(0x1E, mib >> 16);
  }
  put16(0x15, speed);
  bytes[0x17] = 1;
  return bytes + manufacturer + '\0' + '\0';
}

MachineFixture::MachineFixture(kit::TempWorld& world) : world_(world) {
  world_.SetEnv("DV_WIN32_DMI_ID", world_.Path("machine/dmi"));
  world_.WriteFile("machine/dmi/sys_vendor", "LENOVO\n");
  world_.WriteFile("machine/dmi/product_name", "ThinkPad X1\n");
  world_.WriteFile("machine/dmi/chassis_type", "10\n");
  world_.SetEnv("DV_WIN32_OS_RELEASE", world_.WriteFile("machine/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12\"\n"));
  world_.SetEnv("DV_WIN32_OS_VERSION", "10.0.19045");
  world_.SetEnv("DV_WIN32_CPUINFO", world_.Path("machine/cpuinfo"));
  world_.SetEnv("DV_WIN32_CPU_SYSFS", world_.Path("machine/cpu"));
  std::string cpuinfo;
  // Twelve entries, each with physical id 0, 6 cores and 12 siblings, describe one package of 6
  // cores and 12 threads.
  for (int processor = 0; processor < 12; ++processor) {
    cpuinfo += "processor\t: " + std::to_string(processor) +
               "\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 158\n"
               "model name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\nstepping\t: 10\nphysical id\t: 0\n"
               "siblings\t: 12\ncpu cores\t: 6\nflags\t\t: fpu lm\n\n";
  }
  SetCpuinfo(cpuinfo);
  // 3600000 kHz, which the collector reports as 3.6 GHz.
  SetMaxClockKhz("3600000");
  world_.SetEnv("DV_WIN32_BLOCK", world_.Path("machine/block"));
  ClearDisks();
  // 476 << 21 sectors of 512 bytes is 476 << 30 bytes, which is 476 GiB.
  AddDisk("nvme0n1", "259:0", 476ull << 21);
  world_.SetEnv("DV_WIN32_DMI_ENTRIES", world_.Path("machine/entries"));
  ClearMemory();
  // Two 8192 MiB modules make 16 GiB in all.
  AddMemoryModule("17-0", 8192);
  AddMemoryModule("17-1", 8192);
  world_.SetEnv("DV_WIN32_GPUS", "10de:2504,12288,NVIDIA GeForce RTX 3060");
  world_.SetEnv("DV_WIN32_DISPLAY", "1920x1080");
  // The folder must exist, because a fixed drive whose folder is missing adds no free space.
  std::filesystem::create_directories(world_.Path("c"));
  world_.SetEnv("DV_WIN32_DRIVES", "C:=" + world_.Path("c"));
  world_.SetEnv("DV_WIN32_UI_LANGUAGE", "zh_CN");
}

void MachineFixture::SetCpuinfo(const std::string& text) { world_.WriteFile("machine/cpuinfo", text); }

void MachineFixture::SetMaxClockKhz(const std::string& kHz) {
  world_.WriteFile("machine/cpu/cpu0/cpufreq/cpuinfo_max_freq", kHz + "\n");
}

void MachineFixture::ClearDisks() {
  std::filesystem::remove_all(world_.Path("machine/block"));
  std::filesystem::create_directories(world_.Path("machine/block"));
}

void MachineFixture::AddDisk(const std::string& name, const std::string& devNumbers, std::uint64_t sectors) {
  world_.WriteFile("machine/block/" + name + "/dev", devNumbers + "\n");
  world_.WriteFile("machine/block/" + name + "/size", std::to_string(sectors) + "\n");
  world_.WriteFile("machine/block/" + name + "/device/model", "Disk " + name + "\n");
}

void MachineFixture::ClearMemory() {
  std::filesystem::remove_all(world_.Path("machine/entries"));
  std::filesystem::create_directories(world_.Path("machine/entries"));
}

void MachineFixture::AddMemoryModule(const std::string& entry, unsigned mib) {
  world_.WriteFile("machine/entries/" + entry + "/raw", MemoryModuleRecord(mib, 3200, "Samsung"));
}

// When the key can be neither opened nor created, nothing is written and nothing is reported; the
// result of RegSetValueExW is not checked either.
void SetRegistryText(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text, DWORD type,
                     bool terminated) {
  HKEY opened = nullptr;
  if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &opened,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  // The size is in bytes, not characters. A terminated L"1" gives 2 * sizeof(wchar_t). With
  // terminated false, the NUL that c_str() still holds is left out, which lets tests store an
  // unterminated value.
  auto bytes = static_cast<DWORD>((text.size() + (terminated ? 1 : 0)) * sizeof(wchar_t));
  RegSetValueExW(opened, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()), bytes);
  RegCloseKey(opened);
}

void SetRegistryDword(HKEY root, const std::wstring& key, const std::wstring& name, DWORD value) {
  HKEY opened = nullptr;
  if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &opened,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  RegSetValueExW(opened, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(opened);
}

}  // namespace report_test
