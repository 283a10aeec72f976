/*
 * A label that raises "click" when activated and keeps the file names of its normal, hot and
 * pushed images, also settable by attribute.
 */
#include "duilib/button.h"

namespace DuiLib {

LPCTSTR CButtonUI::GetClass() const { return L"ButtonUI"; }

std::wstring CButtonUI::GetNormalImage() const { return m_sNormalImage; }

// Null clears the image name instead of storing a null string.
void CButtonUI::SetNormalImage(LPCTSTR pStrImage) { m_sNormalImage = pStrImage ? pStrImage : L""; }

std::wstring CButtonUI::GetHotImage() const { return m_sHotImage; }

void CButtonUI::SetHotImage(LPCTSTR pStrImage) { m_sHotImage = pStrImage ? pStrImage : L""; }

std::wstring CButtonUI::GetPushedImage() const { return m_sPushedImage; }

void CButtonUI::SetPushedImage(LPCTSTR pStrImage) { m_sPushedImage = pStrImage ? pStrImage : L""; }

bool CButtonUI::Activate() {
  // When the label's activation refuses, for instance for a hidden or disabled control, no click
  // is raised.
  if (!CLabelUI::Activate()) return false;
  RaiseNotify(DUI_MSGTYPE_CLICK);
  return true;
}

// Names other than the three image attributes go to the label's attributes.
void CButtonUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  std::wstring name = pstrName ? pstrName : L"";
  if (name == L"normalimage") {
    SetNormalImage(pstrValue);
  } else if (name == L"hotimage") {
    SetHotImage(pstrValue);
  } else if (name == L"pushedimage") {
    SetPushedImage(pstrValue);
  } else {
    CLabelUI::SetAttribute(pstrName, pstrValue);
  }
}

}  // namespace DuiLib
