/*
 * Keeps the list's selection index and each element's owner, index and selected flag in step.
 * AddAt and Remove shift the selection and renumber the elements. SelectItem is the one place that
 * moves the selection, and elements route Select and Activate through their owner.
 */
#include "duilib/list.h"

namespace DuiLib {

LPCTSTR CListElementUI::GetClass() const { return L"ListElementUI"; }

CListUI* CListElementUI::GetOwner() const { return m_pOwner; }

int CListElementUI::GetIndex() const { return m_iIndex; }

bool CListElementUI::IsSelected() const { return m_bSelected; }

// An element outside a list cannot change selection. Deselecting goes through the owner only when
// this element is the selected one.
bool CListElementUI::Select(bool bSelect) {
  if (!m_pOwner) return false;
  if (bSelect) return m_pOwner->SelectItem(m_iIndex);
  if (m_bSelected) return m_pOwner->SelectItem(-1);
  return true;
}

bool CListElementUI::Activate() {
  if (!CControlUI::Activate()) return false;
  return Select(true);
}

LPCTSTR CListLabelElementUI::GetClass() const { return L"ListLabelElementUI"; }

LPCTSTR CListUI::GetClass() const { return L"ListUI"; }

bool CListUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

bool CListUI::AddAt(CControlUI* pControl, int iIndex) {
  if (!CVerticalLayoutUI::AddAt(pControl, iIndex)) return false;
  // Inserting at or before the selection moves it: with selection 2, an insert at 1 makes it 3. A
  // selection of -1 is never shifted.
  if (iIndex <= m_iCurSel) ++m_iCurSel;
  Renumber();
  return true;
}

bool CListUI::Remove(CControlUI* pControl) {
  int index = GetItemIndex(pControl);
  if (index < 0) return false;
  // Removing the selected item clears the selection. Removing an earlier item moves it down by
  // one.
  if (index == m_iCurSel) {
    m_iCurSel = -1;
  } else if (index < m_iCurSel) {
    --m_iCurSel;
  }
  CVerticalLayoutUI::Remove(pControl);
  Renumber();
  return true;
}

void CListUI::RemoveAll() {
  // Renumber is not needed here, since no items are left.
  m_iCurSel = -1;
  CVerticalLayoutUI::RemoveAll();
}

int CListUI::GetCurSel() const { return m_iCurSel; }

bool CListUI::SelectItem(int iIndex, bool /*bTakeFocus*/, bool bTriggerEvent) {
  // Only -1, which clears the selection, or the index of an existing item is accepted.
  if (iIndex < -1 || iIndex >= GetCount()) return false;
  // An item that is not a list element cannot be selected.
  if (iIndex >= 0 && !ElementAt(iIndex)) return false;
  // Reselecting the current item succeeds without raising a notification.
  if (iIndex == m_iCurSel) return true;
  int previous = m_iCurSel;
  if (CListElementUI* old = ElementAt(previous)) old->m_bSelected = false;
  m_iCurSel = iIndex;
  if (CListElementUI* now = ElementAt(iIndex)) now->m_bSelected = true;
  // wParam carries the new index and lParam the previous one, which may be -1.
  if (bTriggerEvent) RaiseNotify(DUI_MSGTYPE_ITEMSELECT, static_cast<WPARAM>(iIndex), previous);
  return true;
}

// Items that are not list elements keep their place but get no owner or index.
void CListUI::Renumber() {
  for (int i = 0; i < GetCount(); ++i) {
    if (auto* element = dynamic_cast<CListElementUI*>(GetItemAt(i))) {
      element->m_pOwner = this;
      element->m_iIndex = i;
    }
  }
}

// Null when the item at the index is not a list element.
CListElementUI* CListUI::ElementAt(int iIndex) const { return dynamic_cast<CListElementUI*>(GetItemAt(iIndex)); }

}  // namespace DuiLib
