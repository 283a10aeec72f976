// Mutexes, events and page-file backed file mappings, named or unnamed. Named objects live in the
// user's session namespace and are shared by every process of the same stand-in root; an object
// goes when no live process holds a handle (or, for a mapping, a view) any more, so the objects of
// a process that died are gone at the next start.
// Names are compared with case and hold at most kMaxKernelObjectName characters; longer ones fail
// with ERROR_FILENAME_EXCED_RANGE. Access masks are accepted but not enforced, except that a view
// cannot write through a mapping opened without FILE_MAP_WRITE.
#pragma once

#include "win32/types.h"

constexpr DWORD kMaxKernelObjectName = 1024;

constexpr DWORD SYNCHRONIZE = 0x00100000;
constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001;
constexpr DWORD EVENT_MODIFY_STATE = 0x0002;
constexpr DWORD EVENT_ALL_ACCESS = 0x001F0003;

constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD FILE_MAP_WRITE = 0x0002;
constexpr DWORD FILE_MAP_READ = 0x0004;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// A create that finds an object of the same name returns a handle to it and sets
// ERROR_ALREADY_EXISTS (ignoring the initial state); a new object sets ERROR_SUCCESS. A name held
// by an object of another kind fails with ERROR_INVALID_HANDLE; an open of a missing name fails
// with ERROR_FILE_NOT_FOUND.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);
HANDLE OpenMutexW(DWORD access, BOOL inheritHandle, LPCWSTR name);
// Fails with ERROR_NOT_OWNER unless the calling thread owns the mutex. A mutex whose owning thread
// or process ends without releasing it is abandoned: the next wait gets WAIT_ABANDONED.
BOOL ReleaseMutex(HANDLE mutex);

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
HANDLE OpenEventW(DWORD access, BOOL inheritHandle, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Only page-file backed mappings exist: `file` must be INVALID_HANDLE_VALUE (else
// ERROR_NOT_SUPPORTED), protection PAGE_READWRITE and the size above 0. The memory starts zeroed
// and is reserved on creation, so a full disk fails here instead of at first touch.
HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCWSTR name);
HANDLE OpenFileMappingW(DWORD access, BOOL inheritHandle, LPCWSTR name);
// Offsets are multiples of 65536 (else ERROR_MAPPED_ALIGNMENT); 0 bytes maps up to the end.
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes);
// Takes the address MapViewOfFile returned; anything else fails with ERROR_INVALID_ADDRESS.
BOOL UnmapViewOfFile(LPCVOID baseAddress);
