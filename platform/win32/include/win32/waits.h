// Waiting for mutexes, events, threads and processes.
#pragma once

#include "win32/types.h"

constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_ABANDONED = 0x00000080;
constexpr DWORD WAIT_ABANDONED_0 = 0x00000080;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// Up to MAXIMUM_WAIT_OBJECTS handles. Waiting for all takes every object at once or none of them.
// Returns WAIT_OBJECT_0 + i or WAIT_ABANDONED_0 + i (i: the object that satisfied a wait for any;
// for all, WAIT_OBJECT_0, or the first abandoned mutex), WAIT_TIMEOUT, or WAIT_FAILED with the
// last error set.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
