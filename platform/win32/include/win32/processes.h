// Processes: the Toolhelp process snapshot, opening and ending processes, exit codes.
//
// A process's executable name (szExeFile) is the name it was started as: the file name of its
// argv[0], or the kernel's short name when it has no command line (kernel threads, zombies). As
// on Windows, the snapshot's first entry is the idle process, id 0, "[System Process]".
// Exit codes are 8-bit on Linux: a child's code is its exit status (0-255); a child ended by a
// signal other than TerminateProcess's gives 128 + the signal number. Our own children are reaped
// as soon as they end, so none is left a zombie whether or not its handles are open. For a
// process we did not start, the exit code is known only when this process ended it with
// TerminateProcess; otherwise GetExitCodeProcess fails with ERROR_NOT_SUPPORTED once it ended.
// Process handles can be waited for (signalled when the process ends).
#pragma once

#include "win32/threads.h"  // STILL_ACTIVE
#include "win32/types.h"

constexpr DWORD TH32CS_SNAPPROCESS = 0x00000002;

struct PROCESSENTRY32W {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  WCHAR szExeFile[MAX_PATH];
};
using LPPROCESSENTRY32W = PROCESSENTRY32W*;

constexpr DWORD PROCESS_TERMINATE = 0x0001;
constexpr DWORD PROCESS_VM_READ = 0x0010;
constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
constexpr DWORD PROCESS_QUERY_LIMITED_INFORMATION = 0x1000;

// Only TH32CS_SNAPPROCESS is served; the process id is ignored as on Windows for that flag.
// INVALID_HANDLE_VALUE on failure.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
// entry->dwSize must be at least sizeof(PROCESSENTRY32W) (ERROR_BAD_LENGTH); the end of the
// list is FALSE with ERROR_NO_MORE_FILES.
BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry);
BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry);

DWORD GetCurrentProcessId();
// A pseudo handle that means the calling process wherever a process handle is taken.
HANDLE GetCurrentProcess();
// ERROR_INVALID_PARAMETER for id 0 and for a process that does not exist; ERROR_ACCESS_DENIED
// when PROCESS_TERMINATE is asked for a process this user may not signal.
HANDLE OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId);
// Kills the process at once (needs PROCESS_TERMINATE); ERROR_ACCESS_DENIED when it already ended.
// Like Windows it returns before the process is gone.
BOOL TerminateProcess(HANDLE process, UINT exitCode);
// STILL_ACTIVE while the process runs (needs PROCESS_QUERY_INFORMATION or the limited right).
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// The full path of the process's executable (module must be null). A path longer than the buffer
// is cut to size - 1 characters and terminated; returns the characters copied, 0 on failure.
DWORD GetModuleFileNameExW(HANDLE process, HMODULE module, LPWSTR fileName, DWORD size);
