/*
 * Class names that the two text controls report through GetClass.
 */
#include "duilib/label.h"

namespace DuiLib {

LPCTSTR CLabelUI::GetClass() const { return L"LabelUI"; }

LPCTSTR CEditUI::GetClass() const { return L"EditUI"; }

}  // namespace DuiLib
