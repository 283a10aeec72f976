// How long a kernel test waits for what another thread or process does.
#pragma once

#include "windows.h"

constexpr DWORD kDeadlineMs = 20000;
