// Audio devices, form factor, graphics adapters and disk serials, on the stand-in's settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/temp_world.h"
#include "support/system/disk_serial.h"
#include "support/system/gpu_list.h"
#include "support/system/hardware_facts.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

TEST(HardwareDevices, AudioDeviceNames) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_WAVE_OUT", "Speakers (Realtek High Definiti;HDMI");
  world.SetEnv("DV_WIN32_MIDI_OUT", "");
  std::wstring wave = L"old";
  std::wstring midi = L"old";
  GetAudioDeviceNames(wave, midi);
  EXPECT_EQ(wave, L"Speakers (Realtek High Definiti");
  EXPECT_EQ(midi, L"");

  world.SetEnv("DV_WIN32_WAVE_OUT", "");
  world.SetEnv("DV_WIN32_MIDI_OUT", "UM-ONE");
  GetAudioDeviceNames(wave, midi);
  EXPECT_EQ(wave, L"");
  EXPECT_EQ(midi, L"UM-ONE");
}

TEST(HardwareDevices, FormFactorFromThePowerStatus) {
  kit::TempWorld world;
  struct Case {
    const char* power;
    const wchar_t* formFactor;
  } cases[] = {
      {"online", L"Desktop"},
      {"offline", L"Desktop"},  // no battery whatever the mains say
      {"offline,45", L"Notebook"},
      {"online,100,charging", L"Notebook"},
  };
  for (const Case& c : cases) {
    world.SetEnv("DV_WIN32_POWER", c.power);
    EXPECT_EQ(GetMachineFormFactor(), c.formFactor) << c.power;
  }
}

TEST(HardwareDevices, GpuListIsAppended) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_GPUS", "10de:2504,12288,NVIDIA GeForce RTX 3060;8086:4680,0,Intel\u00ae UHD Graphics 770");
  std::vector<GpuInfo> gpus{{"kept", 1}};
  ASSERT_EQ(GetGpuList(gpus), 0);
  ASSERT_EQ(gpus.size(), 3u);
  EXPECT_EQ(gpus[0].description, "kept");
  EXPECT_EQ(gpus[1].description, "NVIDIA GeForce RTX 3060");
  EXPECT_EQ(gpus[1].dedicatedMemoryMb, 12288);
  EXPECT_EQ(gpus[2].description, "Intel\u00ae UHD Graphics 770");  // the ANSI code page is UTF-8
  EXPECT_EQ(gpus[2].dedicatedMemoryMb, 0);

  world.SetEnv("DV_WIN32_GPUS", "");
  gpus.clear();
  EXPECT_EQ(GetGpuList(gpus), 0);
  EXPECT_TRUE(gpus.empty());
}

TEST(HardwareDevices, PhysicalDriveSerial) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_DISKS", "S3Z9NB0K123456;");
  world.SetEnv("DV_WIN32_ELEVATED", "1");
  EXPECT_EQ(GetPhysicalDriveSerial(0), "S3Z9NB0K123456");
  EXPECT_EQ(GetPhysicalDriveSerial(1), "");  // a drive that tells none
  EXPECT_EQ(GetPhysicalDriveSerial(2), "-1");
  EXPECT_EQ(GetPhysicalDriveSerial(-1), "-1");
  world.SetEnv("DV_WIN32_ELEVATED", "0");
  EXPECT_EQ(GetPhysicalDriveSerial(0), "-1");  // reading a drive needs an elevated process
}

TEST(HardwareDevices, DiskSerialCode) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_ELEVATED", "0");  // the code needs no elevation
  struct Case {
    const char* disks;
    int code;
  } cases[] = {
      {"0123456789abcdefghIJ;other", 'I' * 1000 + 'J'},
      {"0123456789abcdefghIJKL", 'I' * 1000 + 'J'},
      {"0123456789abcdefghI", 'I' * 1000},  // the 20th character is missing
      {"short", 0},
      {";second", 0},  // the first drive tells no serial
      {"", 0},         // no drive at all
  };
  for (const Case& c : cases) {
    world.SetEnv("DV_WIN32_DISKS", c.disks);
    EXPECT_EQ(GetDiskSerialCode(), c.code) << c.disks;
  }

  world.SetEnv("DV_WIN32_DISKS", "0123456789abcdefghIJ");
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  EXPECT_EQ(GetDiskSerialCode(), 1);  // this thread's COM is in the other mode
  CoUninitialize();
}

}  // namespace
}  // namespace GAMELAUNCHER
