/*
 * Reports that the file API path strings always use the ANSI code page.
 */
#include "win32/file_api_code_page.h"

BOOL AreFileApisANSI() { return TRUE; }
