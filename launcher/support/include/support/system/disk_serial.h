// Serial numbers of the machine's physical drives.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The serial number physical drive index reports. "-1" when the drive cannot be opened for
// reading and writing (no such drive, or a process that is not elevated), "-2" when it does not
// answer the storage property query, "" when it tells no serial.
std::string GetPhysicalDriveSerial(int index);
// (signed code of the 19th character) x 1000 + (signed code of the 20th character) of the first
// physical drive's serial; characters past the end of a shorter serial count as 0. 0 when the
// machine has no drive; 1 when COM cannot be initialised for the multithreaded apartment or the
// drive does not answer.
int GetDiskSerialCode();

}  // namespace GAMELAUNCHER
