// The Win32 stand-in: the subset of the Win32 API the launcher calls, implemented on Linux.
#pragma once

#include "win32/types.h"
#include "win32/error.h"
#include "win32/handles.h"
#include "win32/text.h"
#include "win32/debug.h"
#include "win32/file_api_code_page.h"
#include "win32/rect.h"
#include "win32/kernel_objects.h"
#include "win32/waits.h"
#include "win32/threads.h"
#include "win32/time.h"
#include "win32/com.h"
