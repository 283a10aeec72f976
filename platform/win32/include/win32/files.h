// Files: handles, reading and writing, times, attributes, deleting, moving and copying.
//
// Paths follow the rules of win32/paths.h ('\' and '/' both separate, drive letters map through
// the drive table). On Linux terms:
// - Share modes hold between all handles of a file, in this and in other processes (kept as
//   open-file-description locks on the file); DeleteFileW and MoveFileExW fail with
//   ERROR_SHARING_VIOLATION while a handle that does not share deletion is open.
// - FILE_ATTRIBUTE_READONLY of a file is the owner's write bit of its mode (set: no write bits;
//   cleared: owner may write). It is enforced here, also for root: writing opens, deleting,
//   replacing and profile writes of a read-only file fail with ERROR_ACCESS_DENIED. Folders never
//   carry it.
// - FILE_ATTRIBUTE_HIDDEN is the extended attribute "user.win32.hidden"; a name's leading dot
//   does not count. On a file system without user extended attributes it cannot be set
//   (ERROR_NOT_SUPPORTED). Other attribute bits are not kept.
// - The creation time is the one SetFileTime stored (extended attribute "user.win32.creation"),
//   else the file system's birth time, else the last write time.
// - Names are case-sensitive, as the file system is; only wildcard matching ignores case.
// - A name longer than the file system allows (255 bytes of UTF-8) fails with
//   ERROR_FILENAME_EXCED_RANGE.
#pragma once

#include "win32/types.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;

constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD FILE_SHARE_DELETE = 0x4;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x4;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Every write reaches the disk before WriteFile returns.
constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;

// Asynchronous I/O is not offered: the functions below fail with ERROR_INVALID_PARAMETER when
// given one.
struct OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};
using LPOVERLAPPED = OVERLAPPED*;

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard };

struct WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
};

// Opens or creates a file. Directories cannot be opened (ERROR_ACCESS_DENIED). Of the flags and
// attributes, FILE_FLAG_WRITE_THROUGH is honoured, and READONLY and HIDDEN are given to a file
// this call creates. Opening an existing file with CREATE_ALWAYS or OPEN_ALWAYS sets
// ERROR_ALREADY_EXISTS although the call succeeds. "\\.\" names open devices
// (win32/device_io.h).
HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD moveMethod);
DWORD SetFilePointer(HANDLE file, LONG distanceLow, PLONG distanceHigh, DWORD moveMethod);
BOOL SetEndOfFile(HANDLE file);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL FlushFileBuffers(HANDLE file);
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
// A null or zero time leaves that time as it is. Needs a handle with write access.
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite);

BOOL DeleteFileW(LPCWSTR fileName);
// Renames a file or folder. Across file systems a file is copied and then deleted, only with
// MOVEFILE_COPY_ALLOWED (else ERROR_NOT_SAME_DEVICE); a folder cannot move across them.
BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags);
// Copies the bytes, the permission bits (so READONLY), HIDDEN and the last write time.
BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists);

constexpr DWORD COPY_FILE_FAIL_IF_EXISTS = 0x1;
constexpr DWORD PROGRESS_CONTINUE = 0;
constexpr DWORD PROGRESS_CANCEL = 1;
constexpr DWORD PROGRESS_STOP = 2;
constexpr DWORD PROGRESS_QUIET = 3;
constexpr DWORD CALLBACK_CHUNK_FINISHED = 0x0;
constexpr DWORD CALLBACK_STREAM_SWITCH = 0x1;
using LPPROGRESS_ROUTINE = DWORD (*)(LARGE_INTEGER totalFileSize, LARGE_INTEGER totalBytesTransferred,
                                     LARGE_INTEGER streamSize, LARGE_INTEGER streamBytesTransferred, DWORD streamNumber,
                                     DWORD callbackReason, HANDLE sourceFile, HANDLE destinationFile, LPVOID data);
// CopyFileW with a progress routine, called once with CALLBACK_STREAM_SWITCH before the bytes
// and with CALLBACK_CHUNK_FINISHED after each chunk (source and destination handles are null
// here), and a cancel flag read between chunks. PROGRESS_CANCEL and PROGRESS_STOP, or a set flag,
// end the copy with ERROR_REQUEST_ABORTED and remove the half-written target; PROGRESS_QUIET
// stops the calls. Of the flags only COPY_FILE_FAIL_IF_EXISTS is known (else
// ERROR_INVALID_PARAMETER).
BOOL CopyFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, LPPROGRESS_ROUTINE progressRoutine, LPVOID data,
                 LPBOOL cancel, DWORD copyFlags);

DWORD GetFileAttributesW(LPCWSTR fileName);
BOOL GetFileAttributesExW(LPCWSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel, LPVOID fileInformation);
// Keeps READONLY and HIDDEN (see above); DIRECTORY, NORMAL and the other bits are ignored.
BOOL SetFileAttributesW(LPCWSTR fileName, DWORD fileAttributes);
