// The bounds this process keeps to on messages between processes (SetMessageLimits).
#pragma once

#include "win32/message.h"

namespace win32_impl {

win32_standin::MessageLimits CurrentMessageLimits();

}  // namespace win32_impl
