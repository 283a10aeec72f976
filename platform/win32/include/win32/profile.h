// INI ("private profile") files.
//
// Windows rules: sections and keys match without ASCII case and the first of a name counts;
// values lose the blanks around them and one pair of matching quotes (' or "); lines before the
// first section, comments (';') and lines without '=' are no keys and are kept as they are.
// Files are read as UTF-8 (with or without a byte-order mark; UTF-8 is the ANSI code page here)
// or as UTF-16LE with its mark, and rewritten in their own encoding and line ends; a new file is
// UTF-8 with CR LF. A rewrite changes only the lines it edits.
//
// A write locks the file's folder (flock) around reading, editing and replacing the file
// (through a temporary file and a rename), so concurrent writers, also in other processes, lose
// nothing and readers always see a whole file. A file name without a folder is taken from the
// current folder (Windows would look in its own folder). Names and values holding a line break are refused
// (ERROR_INVALID_PARAMETER): they would write lines of their own.
#pragma once

#include "win32/types.h"

// The value of key in section, or the default (null: "") with its trailing blanks removed.
// A null section lists the section names, a null key the keys of the section: each name with a
// terminator, the list with one more. Returns the characters copied without the final
// terminator; a value that does not fit is cut to size - 1 characters (returns size - 1), a list
// that does not fit is cut and ends with two terminators (returns size - 2).
// A missing file or key sets ERROR_FILE_NOT_FOUND.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName);
// The decimal number at the start of the value (with its sign); the default when the key is
// missing or empty, 0 when the value does not start with a number.
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName);
// Sets key in section, creating the file and the section when missing. A null value deletes the
// key, a null key the whole section; deleting what is not there succeeds.
// All three null is Windows' flush of the file: here nothing is cached, so it finishes what a
// writer killed inside a rewrite left, removing the rewrite's temporary file (under the same lock;
// a null file name has nothing to do).
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);
