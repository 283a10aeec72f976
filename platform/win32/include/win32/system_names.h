// The names of the machine and of the user.
#pragma once

#include "win32/types.h"

constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;

// The NetBIOS form of the host name (DV_WIN32_COMPUTER_NAME, else gethostname()): the part before
// the first '.', ASCII letters in upper case, at most 15 characters. size holds the buffer's
// characters (bytes for the A form); on success it gets the name's length, without terminator.
// A buffer too small fails with ERROR_BUFFER_OVERFLOW and size set to the length with terminator.
BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size);
BOOL GetComputerNameA(LPSTR buffer, LPDWORD size);
// The login name of the effective user (DV_WIN32_USER_NAME, else the password database). On
// success size gets the characters copied with the terminator; a buffer too small fails with
// ERROR_INSUFFICIENT_BUFFER and size set to the characters needed.
BOOL GetUserNameW(LPWSTR buffer, LPDWORD size);
