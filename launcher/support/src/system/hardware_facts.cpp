/*
 * Reports processor count, physical memory, a millisecond clock, disk space, the first audio
 * devices and a desktop-or-notebook guess, each from its own Windows calls. The disk functions
 * share WholeGb, which truncates a byte count to whole GiB.
 */
#include "support/system/hardware_facts.h"

#include <ctime>
#include <vector>

#include "support/files/file_reading.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// Divides in float and then truncates: 2147483648 bytes give 2, and 1.5 GiB gives 1.
int WholeGb(ULONGLONG bytes) {
  return static_cast<int>(static_cast<float>(bytes) * (1.0f / 1024.0f) * (1.0f / 1024.0f) * (1.0f / 1024.0f));
}

}  // namespace

int GetProcessorCount() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return static_cast<int>(info.dwNumberOfProcessors);
}

int GetTotalMemoryMb() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  // Bytes >> 20 gives MiB, so 17179869184 bytes give 16384. A failed query gives 0.
  return static_cast<int>(static_cast<std::uint32_t>(status.ullTotalPhys >> 20));
}

std::uint64_t GetLocalTimeMs() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  // Seconds since the epoch from time(), times 1000, plus the millisecond field of the local
  // clock, which is read by a separate call.
  return static_cast<std::uint64_t>(std::time(nullptr)) * 1000 + local.wMilliseconds;
}

int GetFixedDrivesSpaceGb(int* totalGb, int* freeGb) {
  *totalGb = 0;
  *freeGb = 0;
  DWORD length = GetLogicalDriveStringsW(0, nullptr);
  std::vector<wchar_t> list(length + 1, L'\0');
  GetLogicalDriveStringsW(length, list.data());
  // The list holds roots like "C:\", each followed by a null, so every entry takes four
  // characters. With drives C and D, length is 9, and 9 / 4 gives 2 entries. Drives that fail the
  // space query are skipped.
  for (DWORD entry = 0; entry < length / 4; ++entry) {
    const wchar_t* root = list.data() + entry * 4;
    if (GetDriveTypeW(root) != DRIVE_FIXED) continue;
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    if (!GetDiskFreeSpaceExW(root, &available, &total, nullptr)) continue;
    *totalGb += WholeGb(total.QuadPart);
    *freeGb += WholeGb(available.QuadPart);
  }
  return 1;
}

bool GetDiskSpaceGb(std::wstring path, int* totalGb, int* freeGb) {
  ULARGE_INTEGER available{};
  ULARGE_INTEGER total{};
  if (!GetDiskFreeSpaceExW(path.c_str(), &available, &total, nullptr)) return false;
  *totalGb = WholeGb(total.QuadPart);
  *freeGb = WholeGb(available.QuadPart);
  return true;
}

bool IsDiskSpaceShort(const std::wstring& path, std::uint64_t requiredKiB, std::wstring& root) {
  std::size_t separator = path.find_first_of(L"\\/");
  // A path with no separator counts as short. "D:\Games\x" gives the root "D:\".
  if (separator == std::wstring::npos) return true;
  root = path.substr(0, separator + 1);
  return (GetDiskFreeBytes(root) >> 10) < requiredKiB;
}

void GetAudioDeviceNames(std::wstring& waveOut, std::wstring& midiOut) {
  WAVEOUTCAPSW wave{};
  bool hasWave = waveOutGetNumDevs() > 0 && waveOutGetDevCapsW(0, &wave, sizeof wave) == MMSYSERR_NOERROR;
  waveOut = hasWave ? wave.szPname : L"";
  MIDIOUTCAPSW midi{};
  bool hasMidi = midiOutGetNumDevs() > 0 && midiOutGetDevCapsW(0, &midi, sizeof midi) == MMSYSERR_NOERROR;
  midiOut = hasMidi ? midi.szPname : L"";
}

std::wstring GetMachineFormFactor() {
  SYSTEM_POWER_STATUS status{};
  GetSystemPowerStatus(&status);
  // Desktop only when Windows reports no battery and an unknown charge. A failed status call
  // leaves the zeroed struct, which gives Notebook.
  bool noBattery = status.BatteryFlag == BATTERY_FLAG_NO_BATTERY && status.BatteryLifePercent > 100;
  return noBattery ? L"Desktop" : L"Notebook";
}

}  // namespace GAMELAUNCHER
