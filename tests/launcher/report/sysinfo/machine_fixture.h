// A machine for the collector and the hardware report, made of fixture files and the Win32
// stand-in's settings inside a test's temporary world: what WMI, the display, the drives and the
// registry tell is what the test wrote.
#pragma once

#include <cstdint>
#include <string>

#include "kit/temp_world.h"
#include "windows.h"

namespace report_test {

// An SMBIOS memory-device record (type 17) for a module of the given MiB.
std::string MemoryModuleRecord(unsigned mib, unsigned speed, const std::string& manufacturer);

class MachineFixture {
 public:
  // A machine: "LENOVO" "ThinkPad X1" notebook; Windows 10 build 19045 named "Debian GNU/Linux 12";
  // one package of an "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz" with 6 cores and 12 threads at
  // 3600 MHz; one NVMe drive of 476 GiB; two 8 GiB modules; an NVIDIA GeForce RTX 3060 of 12 GiB;
  // one 1920x1080 monitor; drive C: a fixed drive on the world's folder "c"; the interface language
  // zh_CN. Tests change any part through the setters and the world.
  explicit MachineFixture(kit::TempWorld& world);

  kit::TempWorld& world() { return world_; }
  void SetCpuinfo(const std::string& text);
  void SetMaxClockKhz(const std::string& kHz);
  // Disks by kernel name, device numbers ("259:0") and size in 512-byte sectors.
  void ClearDisks();
  void AddDisk(const std::string& name, const std::string& devNumbers, std::uint64_t sectors);
  // Memory modules by SMBIOS entry name ("17-0").
  void ClearMemory();
  void AddMemoryModule(const std::string& entry, unsigned mib);

 private:
  kit::TempWorld& world_;
};

// Registry values for the tests: a REG_SZ text (with its terminator unless told otherwise) or a
// REG_DWORD, creating the key.
void SetRegistryText(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text,
                     DWORD type = REG_SZ, bool terminated = true);
void SetRegistryDword(HKEY root, const std::wstring& key, const std::wstring& name, DWORD value);

}  // namespace report_test
