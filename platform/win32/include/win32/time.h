// Clocks, sleeping and the file-time conversions.
#pragma once

#include "win32/types.h"

// Milliseconds since the system started, including time spent suspended; wraps after 49.7 days.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
// Sleep(0) gives up the rest of the time slice; INFINITE never returns.
void Sleep(DWORD milliseconds);
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTime(LPSYSTEMTIME time);

// An MS-DOS date and time (as in zip entries) as a file time, without a time-zone conversion.
// Fails with ERROR_INVALID_PARAMETER for an impossible date or time.
BOOL DosDateTimeToFileTime(WORD dosDate, WORD dosTime, LPFILETIME fileTime);
// Local to UTC with the offset in force at that local time (Windows applies today's offset,
// which is an hour off across a daylight-saving change).
BOOL LocalFileTimeToFileTime(const FILETIME* localTime, LPFILETIME utcTime);
