// Drives, from a small drive table.
//
// The table is the environment variable DV_WIN32_DRIVES, read at each call: entries separated by
// ';', each "L:=folder" with an absolute native folder, optionally followed by ",kind" (fixed,
// the default; removable, remote, cdrom or ramdisk) and ",remote-storage" (the volume reports
// FILE_SUPPORTS_REMOTE_STORAGE). Example: "C:=/;D:=/mnt/data;E:=/media/usb,removable". Unset or
// empty, the table is "C:=/". Broken entries are left out; the first entry of a letter counts.
// Drive-letter paths given to the file functions map through this table (see win32/paths.h).
// A drive whose folder is missing is listed but behaves as a drive without media: its queries
// fail with ERROR_NOT_READY.
#pragma once

#include "win32/types.h"

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

constexpr DWORD FILE_CASE_SENSITIVE_SEARCH = 0x1;
constexpr DWORD FILE_CASE_PRESERVED_NAMES = 0x2;
constexpr DWORD FILE_UNICODE_ON_DISK = 0x4;
constexpr DWORD FILE_SUPPORTS_REMOTE_STORAGE = 0x100;
constexpr DWORD FILE_READ_ONLY_VOLUME = 0x80000;

// The roots of the table in letter order, "C:/" each, every one followed by a terminator and the
// list by one more; the length without that last terminator, or the size needed with it.
DWORD GetLogicalDriveStringsW(DWORD bufferLength, LPWSTR buffer);
// The kind of the drive of a root ("C:", "C:\" or "C:/"; null for the current folder's drive);
// DRIVE_NO_ROOT_DIR for anything else.
UINT GetDriveTypeW(LPCWSTR rootPathName);
// Space of the volume holding a folder (any folder, null for the current one), from statvfs.
BOOL GetDiskFreeSpaceExW(LPCWSTR directoryName, PULARGE_INTEGER freeBytesAvailableToCaller,
                         PULARGE_INTEGER totalNumberOfBytes, PULARGE_INTEGER totalNumberOfFreeBytes);
// For a drive root (null for the current folder's drive): an empty volume name, the file
// system's id as serial number, its longest name, the flags above and the file system type
// ("ext4", "tmpfs", ...). A non-root folder gives ERROR_DIR_NOT_ROOT; a buffer too small for a
// name gives ERROR_BAD_LENGTH.
BOOL GetVolumeInformationW(LPCWSTR rootPathName, LPWSTR volumeNameBuffer, DWORD volumeNameSize,
                           LPDWORD volumeSerialNumber, LPDWORD maximumComponentLength, LPDWORD fileSystemFlags,
                           LPWSTR fileSystemNameBuffer, DWORD fileSystemNameSize);
