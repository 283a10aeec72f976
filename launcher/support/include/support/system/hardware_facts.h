// Facts about the machine's hardware and clock.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

// The number of logical processors.
int GetProcessorCount();
// Total physical memory in MiB (the low 32 bits of bytes >> 20).
int GetTotalMemoryMb();
// Seconds since 1970-01-01 UTC x 1000, plus the millisecond field of the local clock.
std::uint64_t GetLocalTimeMs();
// Both set to 0, then the truncated GiB of the total and the caller-free space of every fixed
// drive added. Always 1.
int GetFixedDrivesSpaceGb(int* totalGb, int* freeGb);
// Total and caller-free GiB (truncated) of the volume holding the folder; false when the query
// fails.
bool GetDiskSpaceGb(std::wstring path, int* totalGb, int* freeGb);
// root = the path up to and including its first separator; true when the bytes free there,
// in KiB, are below requiredKiB. True for a path without a separator.
bool IsDiskSpaceShort(const std::wstring& path, std::uint64_t requiredKiB, std::wstring& root);
// The product names of wave-output device 0 and MIDI-output device 0; "" for a device that is
// not there.
void GetAudioDeviceNames(std::wstring& waveOut, std::wstring& midiOut);
// "Desktop" when the power status tells no system battery and no battery percentage (above 100);
// "Notebook" otherwise.
std::wstring GetMachineFormFactor();

}  // namespace GAMELAUNCHER
