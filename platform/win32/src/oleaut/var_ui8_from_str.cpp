/*
 * Parses a decimal string into an unsigned 64-bit value. The text may carry surrounding
 * whitespace, a sign and a fraction. A first pass only finds the whole and fraction digit ranges
 * and checks that nothing else remains. The second pass builds the whole digits while flagging
 * overflow. The fraction is never added; it only decides rounding, half to even.
 */
#include "win32/oleauto.h"

#include <cwctype>

namespace {

constexpr ULONG64 kMax = ~ULONG64{0};

bool IsDigit(OLECHAR c) { return c >= L'0' && c <= L'9'; }

}  // namespace

HRESULT VarUI8FromStr(LPCOLESTR text, LCID, ULONG, ULONG64* out) {
  if (!text || !out) return E_INVALIDARG;
  const OLECHAR* at = text;
  while (std::iswspace(static_cast<wint_t>(*at))) ++at;
  bool negative = *at == L'-';
  if (*at == L'-' || *at == L'+') ++at;
  const OLECHAR* whole = at;
  while (IsDigit(*at)) ++at;
  const OLECHAR* wholeEnd = at;
  const OLECHAR* fraction = at;
  if (*at == L'.') {
    fraction = ++at;
    while (IsDigit(*at)) ++at;
  }
  const OLECHAR* fractionEnd = at;
  while (std::iswspace(static_cast<wint_t>(*at))) ++at;
  // Rejects trailing text, and input with no digits on either side of the point, such as "." or
  // "-".
  if (*at != L'\0' || (wholeEnd == whole && fractionEnd == fraction)) return DISP_E_TYPEMISMATCH;

  bool overflow = false;
  ULONG64 value = 0;
  for (const OLECHAR* digit = whole; digit < wholeEnd; ++digit) {
    ULONG64 units = static_cast<ULONG64>(*digit - L'0');
    // Checked before the multiply, so a wrapped value is never mistaken for a valid one.
    if (value > (kMax - units) / 10) overflow = true;
    value = value * 10 + units;
  }
  // Half to even: above a half rounds up, an exact half only from an odd number.
  if (fraction < fractionEnd) {
    OLECHAR first = *fraction;
    bool moreThanHalf = first > L'5';
    // Only an exact 5 needs the later digits: "2.50" stays 2, but "2.501" becomes 3.
    for (const OLECHAR* digit = fraction + 1; first == L'5' && digit < fractionEnd; ++digit) {
      if (*digit != L'0') moreThanHalf = true;
    }
    if (moreThanHalf || (first == L'5' && value % 2 == 1)) {
      if (value == kMax) overflow = true;
      ++value;
    }
  }
  // A minus sign is allowed only when the result is zero: "-0.4" and "-0.5" give 0, while "-1"
  // overflows.
  if (overflow || (negative && value != 0)) return DISP_E_OVERFLOW;
  *out = value;
  return S_OK;
}
