/*
 * A control counts as shown only when it and every ancestor up its parent chain are visible. A
 * null control counts as shown.
 */
#include "internal/shown.h"

namespace duilib_impl {

bool IsShown(const DuiLib::CControlUI* control) {
  for (; control; control = control->GetParent()) {
    if (!control->IsVisible()) return false;
  }
  return true;
}

}  // namespace duilib_impl
