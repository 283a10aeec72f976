/*
 * A label that holds a minimum, a maximum and a current value, and reports the whole percent to
 * the show log whenever a change of value moves it.
 */
#include "duilib/progress.h"

#include "internal/attribute_values.h"
#include "internal/show_log.h"

using namespace duilib_impl;

namespace DuiLib {

LPCTSTR CProgressUI::GetClass() const { return L"ProgressUI"; }

int CProgressUI::GetMinValue() const { return m_nMin; }

void CProgressUI::SetMinValue(int nMin) { m_nMin = nMin; }

int CProgressUI::GetMaxValue() const { return m_nMax; }

void CProgressUI::SetMaxValue(int nMax) { m_nMax = nMax; }

int CProgressUI::GetValue() const { return m_nValue; }

void CProgressUI::SetValue(int nValue) {
  // Only SetValue reports. SetMinValue and SetMaxValue change the percent silently.
  const int before = Percent();
  m_nValue = nValue;
  if (Percent() != before) TellProgress(*this, Percent());
}

// The result is 0 for an empty or inverted range. The 64-bit math keeps int differences from
// overflowing. For example, min 0, max 200 and value 50 give 50*100/200 = 25. Division truncates,
// and values outside the range give results below 0 or above 100.
int CProgressUI::Percent() const {
  if (m_nMax <= m_nMin) return 0;
  const long long done = static_cast<long long>(m_nValue) - m_nMin;
  return static_cast<int>(done * 100 / (static_cast<long long>(m_nMax) - m_nMin));
}

void CProgressUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  std::wstring name = pstrName ? pstrName : L"";
  if (name == L"min") {
    SetMinValue(ParseInt(pstrValue));
  } else if (name == L"max") {
    SetMaxValue(ParseInt(pstrValue));
  } else if (name == L"value") {
    SetValue(ParseInt(pstrValue));
  } else {
    CLabelUI::SetAttribute(pstrName, pstrValue);
  }
}

}  // namespace DuiLib
