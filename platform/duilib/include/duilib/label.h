// Text controls. The text is kept as given, colour markup included: nothing is drawn.
#pragma once

#include "duilib/control.h"

namespace DuiLib {

class CLabelUI : public CControlUI {
 public:
  LPCTSTR GetClass() const override;
};

// A text the user types into.
class CEditUI : public CLabelUI {
 public:
  LPCTSTR GetClass() const override;
};

}  // namespace DuiLib
