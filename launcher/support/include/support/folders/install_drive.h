// Choosing the drive for a game installation. Roots are lower-case texts such as "d:/" unless a
// function says otherwise; free space is in KiB available to the caller (0 when it cannot be
// asked). Only the first 20 drives of the system's list take part.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

// The fixed drive with the lowest letter, other than the system drive and not reporting remote
// storage, with more than minFreeKiB free; else the system drive whatever its free space. Sets
// drive to that root and minFreeKiB to its free KiB. False, drive empty and minFreeKiB unchanged,
// only when the system folder has no drive root and no other drive qualifies.
bool SelectInstallDrive(std::wstring& drive, std::uint64_t& minFreeKiB);
// The same without the remote-storage test; *lastFreeKiB ends with the free KiB of the last fixed
// drive examined. The "AsIs" form keeps the roots' letters as the system gives them.
bool SelectInstallDriveLower(std::wstring& drive, std::uint64_t* minFreeKiB, std::uint64_t* lastFreeKiB);
bool SelectInstallDriveAsIs(std::wstring& drive, std::uint64_t* minFreeKiB, std::uint64_t* lastFreeKiB);
// The fixed drive with strictly the most free space (the first listed on ties), else the system
// drive; roots as the system gives them. Always true.
bool SelectLargestDrive(std::wstring& drive, std::uint64_t& freeKiB);
// The fixed drive with the most free space, or "" when none has any; true when one was found.
bool FindLargestFixedDrive(std::wstring& drive);
// The first three characters of a path such as "d:/x" (a letter, ":" and a separator), else "".
std::wstring GetDriveRoot(const std::wstring& path);

}  // namespace GAMELAUNCHER
