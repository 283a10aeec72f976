// Completion routines (asynchronous procedure calls): each thread has a queue of routines that
// run on that thread only while it waits alertably, in the order they were queued. A thread that
// ends drops the routines still queued; later ones are refused.
#pragma once

#include "win32/threads.h"
#include "win32/types.h"

using PAPCFUNC = void(WINAPI*)(ULONG_PTR parameter);

constexpr DWORD WAIT_IO_COMPLETION = 0x000000C0;

// thread: a handle from CreateThread, or GetCurrentThread() for the calling thread (the only
// threads whose queues a handle reaches here). Returns nonzero when queued; 0 with
// ERROR_INVALID_HANDLE for another handle and ERROR_GEN_FAILURE when the thread has ended.
DWORD QueueUserAPC(PAPCFUNC routine, HANDLE thread, ULONG_PTR parameter);

// Not alertable: Sleep. Alertable: runs the routines queued to the calling thread, those queued
// by them included, and returns WAIT_IO_COMPLETION when one ran; otherwise waits until one is
// queued (then runs it) or the time is up (0). SleepEx(0, TRUE) runs what is queued, never waits.
DWORD SleepEx(DWORD milliseconds, BOOL alertable);
