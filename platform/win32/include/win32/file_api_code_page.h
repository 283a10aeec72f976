// The code page of the file functions' byte-string forms. The ANSI code page is UTF-8 here and
// the file functions never switch to the OEM one, so this is always TRUE.
#pragma once

#include "win32/types.h"

BOOL AreFileApisANSI();
