#include "support/folders/install_drive.h"

#include <algorithm>
#include <vector>

#include "posix/ascii_case.h"
#include "support/files/file_reading.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::size_t kMaxDrives = 20;

std::vector<std::wstring> DriveRoots() {
  DWORD needed = GetLogicalDriveStringsW(0, nullptr);
  std::vector<wchar_t> list(needed + 1, L'\0');
  GetLogicalDriveStringsW(static_cast<DWORD>(list.size()), list.data());
  std::vector<std::wstring> roots;
  for (const wchar_t* entry = list.data(); *entry && roots.size() < kMaxDrives; entry += 4) {
    roots.push_back(std::wstring(1, entry[0]) + L":/");
  }
  return roots;
}

// The root of the system folder's drive ("C:/"), or "".
std::wstring SystemRoot() {
  wchar_t folder[MAX_PATH] = {};
  UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  std::wstring text(folder, length < MAX_PATH ? length : 0);
  std::size_t colon = text.find(L':');
  if (colon == std::wstring::npos || colon == 0 || colon + 1 >= text.size() ||
      (text[colon + 1] != L'\\' && text[colon + 1] != L'/')) {
    return std::wstring();
  }
  return text.substr(0, colon) + L":/";
}

std::uint64_t FreeKiB(const std::wstring& root) { return GetDiskFreeBytes(root) >> 10; }

bool ReportsRemoteStorage(const std::wstring& root) {
  DWORD flags = 0;
  return GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
         (flags & FILE_SUPPORTS_REMOTE_STORAGE);
}

struct Choice {
  bool lowerCase = true;
  bool skipRemoteStorage = true;
  std::uint64_t* lastFreeKiB = nullptr;
};

bool Select(const Choice& choice, std::wstring& drive, std::uint64_t& minFreeKiB) {
  const std::wstring systemRoot = choice.lowerCase ? posix::AsciiLowered(SystemRoot()) : SystemRoot();
  std::vector<std::wstring> candidates;
  for (std::wstring root : DriveRoots()) {
    if (GetDriveTypeW(root.c_str()) != DRIVE_FIXED) continue;
    if (choice.skipRemoteStorage && ReportsRemoteStorage(root)) continue;
    if (choice.lowerCase) posix::AsciiLowerInPlace(root);
    std::uint64_t free = FreeKiB(root);
    if (choice.lastFreeKiB) *choice.lastFreeKiB = free;
    if (free > minFreeKiB && root != systemRoot) candidates.push_back(root);
  }
  drive = systemRoot;
  if (!candidates.empty()) drive = *std::min_element(candidates.begin(), candidates.end());
  if (drive.empty()) return false;
  minFreeKiB = FreeKiB(drive);
  return true;
}

// The fixed drive with strictly the most free space; "" when none has any.
std::wstring Largest(std::uint64_t& mostFree) {
  std::wstring best;
  mostFree = 0;
  for (const std::wstring& root : DriveRoots()) {
    if (GetDriveTypeW(root.c_str()) != DRIVE_FIXED) continue;
    std::uint64_t free = FreeKiB(root);
    if (free > mostFree) {
      mostFree = free;
      best = root;
    }
  }
  return best;
}

}  // namespace

bool SelectInstallDrive(std::wstring& drive, std::uint64_t& minFreeKiB) { return Select(Choice{}, drive, minFreeKiB); }

bool SelectInstallDriveLower(std::wstring& drive, std::uint64_t* minFreeKiB, std::uint64_t* lastFreeKiB) {
  return Select(Choice{true, false, lastFreeKiB}, drive, *minFreeKiB);
}

bool SelectInstallDriveAsIs(std::wstring& drive, std::uint64_t* minFreeKiB, std::uint64_t* lastFreeKiB) {
  return Select(Choice{false, false, lastFreeKiB}, drive, *minFreeKiB);
}

bool SelectLargestDrive(std::wstring& drive, std::uint64_t& freeKiB) {
  std::uint64_t mostFree = 0;
  std::wstring largest = Largest(mostFree);
  if (!largest.empty()) {
    drive = largest;
    freeKiB = mostFree;
  } else {
    drive = SystemRoot();
    freeKiB = FreeKiB(drive);
  }
  return true;
}

bool FindLargestFixedDrive(std::wstring& drive) {
  std::uint64_t mostFree = 0;
  drive = Largest(mostFree);
  return !drive.empty();
}

std::wstring GetDriveRoot(const std::wstring& path) {
  if (path.size() < 3 || path[1] != L':' || (path[2] != L'\\' && path[2] != L'/')) return std::wstring();
  return path.substr(0, 3);
}

}  // namespace GAMELAUNCHER
