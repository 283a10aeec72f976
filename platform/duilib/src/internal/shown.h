// Whether a person could see a control: it and every container above it are visible.
#pragma once

#include "duilib/control.h"

namespace duilib_impl {

bool IsShown(const DuiLib::CControlUI* control);

}  // namespace duilib_impl
