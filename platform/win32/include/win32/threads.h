// Threads. A thread id is the kernel's thread id, unique among all threads of the machine while
// the thread runs.
#pragma once

#include "win32/types.h"

#ifndef WINAPI
#define WINAPI
#endif

using LPTHREAD_START_ROUTINE = DWORD(WINAPI*)(LPVOID parameter);

constexpr DWORD CREATE_SUSPENDED = 0x00000004;
constexpr DWORD STILL_ACTIVE = 259;

// The handle is signalled when the thread ends; closing it leaves the thread running. The stack
// size is a minimum: a thread never gets less than the system's default.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId);
// Returns the suspend count before the call, (DWORD)-1 on failure.
DWORD ResumeThread(HANDLE thread);
// STILL_ACTIVE while the thread runs, then the value its routine returned.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
DWORD GetCurrentThreadId();
// A pseudo handle for the calling thread, never closed; of the functions here only QueueUserAPC
// takes it.
HANDLE GetCurrentThread();
// A thread cannot be stopped safely from outside on Linux, so this always fails with
// ERROR_NOT_SUPPORTED and leaves the thread running: stop threads by telling them to end.
BOOL TerminateThread(HANDLE thread, DWORD exitCode);
