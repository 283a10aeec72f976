// The OLE Automation subset the WMI queries use: BSTR texts, VARIANT values and the conversion of
// a decimal text to an unsigned 64-bit number.
#pragma once

#include "win32/types.h"

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
// A text that knows its length: the byte count is stored just before the characters, which end
// with a terminator. Made by SysAlloc*, freed by SysFreeString.
using BSTR = OLECHAR*;
using LCID = DWORD;
using ULONG64 = std::uint64_t;

constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000A);

// Null for a null text.
BSTR SysAllocString(const OLECHAR* text);
// length characters of text (zeros when text is null) and a terminator.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// Null is ignored.
void SysFreeString(BSTR text);
// Characters without the terminator; 0 for null.
UINT SysStringLen(BSTR text);

using VARTYPE = WORD;
using VARIANT_BOOL = SHORT;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// The value types the stand-in hands out.
constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_BOOL = 11;

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONG lVal;
    INT intVal;
    UINT uintVal;
    ULONG ulVal;
    VARIANT_BOOL boolVal;
    BSTR bstrVal;
    LONGLONG llVal;
    ULONGLONG ullVal;
    double dblVal;
  };
};
using VARIANTARG = VARIANT;

// VT_EMPTY.
void VariantInit(VARIANTARG* value);
// Frees what the value owns (a VT_BSTR's text) and leaves it VT_EMPTY. A type other than those
// above is DISP_E_BADVARTYPE and the value is left as it was; null is E_INVALIDARG.
HRESULT VariantClear(VARIANTARG* value);

constexpr ULONG LOCALE_NOUSEROVERRIDE = 0x80000000;

// A decimal number: blanks around it, an optional sign, digits and an optional fraction, which is
// rounded half to even. Neither the locale nor the flags change the rules here: there are no
// group separators. DISP_E_TYPEMISMATCH when the text is no number, DISP_E_OVERFLOW when it is
// negative (after rounding) or above 2^64 - 1, E_INVALIDARG for a null text or out pointer.
HRESULT VarUI8FromStr(LPCOLESTR text, LCID locale, ULONG flags, ULONG64* out);
