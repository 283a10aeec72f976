/*
 * Resets variants to empty. VariantClear first frees an owned BSTR. For any type tag outside the
 * few scalar ones it handles, it returns DISP_E_BADVARTYPE and leaves the variant untouched.
 */
#include "win32/oleauto.h"

void VariantInit(VARIANTARG* value) {
  value->vt = VT_EMPTY;
  value->wReserved1 = value->wReserved2 = value->wReserved3 = 0;
}

HRESULT VariantClear(VARIANTARG* value) {
  if (!value) return E_INVALIDARG;
  switch (value->vt) {
    case VT_BSTR:
      SysFreeString(value->bstrVal);
      break;
    case VT_EMPTY:
    case VT_NULL:
    case VT_I4:
    case VT_BOOL:
      break;
    default:
      return DISP_E_BADVARTYPE;
  }
  VariantInit(value);
  return S_OK;
}
