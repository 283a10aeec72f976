// The Win32 stand-in: the subset of the Win32 API the launcher calls, implemented on Linux.
#pragma once

#include "win32/types.h"
#include "win32/error.h"
#include "win32/handles.h"
#include "win32/text.h"
#include "win32/debug.h"
#include "win32/file_api_code_page.h"
#include "win32/rect.h"
