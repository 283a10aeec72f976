/*
 * A container that shows at most one child, the selected one. As children are added or removed,
 * m_iCurSel keeps pointing at the same child. A child added at the index given by selectedid
 * becomes selected when nothing is; every other added child is hidden. SelectItem sets the
 * visibility of every child at once.
 */
#include "duilib/tab_layout.h"

#include "internal/attribute_values.h"

using namespace duilib_impl;

namespace DuiLib {

LPCTSTR CTabLayoutUI::GetClass() const { return L"TabLayoutUI"; }

bool CTabLayoutUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

bool CTabLayoutUI::AddAt(CControlUI* pControl, int iIndex) {
  if (!pControl || iIndex < 0 || iIndex > GetCount()) return false;
  // Inserting at or before the selection shifts it. For example, with the selection at 1, an
  // insert at 0 moves it to 2.
  if (iIndex <= m_iCurSel) ++m_iCurSel;
  // selectedid has effect only if set before the child at that index is added.
  bool shows = m_iCurSel < 0 && iIndex == m_iInitialSel;
  if (shows) m_iCurSel = iIndex;
  pControl->SetVisible(shows);
  return CContainerUI::AddAt(pControl, iIndex);
}

bool CTabLayoutUI::Remove(CControlUI* pControl) {
  int index = GetItemIndex(pControl);
  if (index < 0) return false;
  if (index == m_iCurSel) {
    // Removing the selected child leaves no child selected, and no other child is made visible.
    m_iCurSel = -1;
  } else if (index < m_iCurSel) {
    --m_iCurSel;
  }
  return CContainerUI::Remove(pControl);
}

void CTabLayoutUI::RemoveAll() {
  m_iCurSel = -1;
  CContainerUI::RemoveAll();
}

int CTabLayoutUI::GetCurSel() const { return m_iCurSel; }

bool CTabLayoutUI::SelectItem(int iIndex) {
  if (iIndex < 0 || iIndex >= GetCount()) return false;
  m_iCurSel = iIndex;
  for (int i = 0; i < GetCount(); ++i) GetItemAt(i)->SetVisible(i == iIndex);
  return true;
}

// A control that is not a child gives index -1, which SelectItem refuses.
bool CTabLayoutUI::SelectItem(CControlUI* pControl) { return SelectItem(GetItemIndex(pControl)); }

void CTabLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName && std::wstring(pstrName) == L"selectedid") {
    m_iInitialSel = ParseInt(pstrValue);
  } else {
    CContainerUI::SetAttribute(pstrName, pstrValue);
  }
}

}  // namespace DuiLib
