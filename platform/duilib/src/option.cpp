/*
 * An option holds a selected flag and an optional group name. Selecting a grouped option clears
 * every other option of the same group in the window's control tree. Activate runs the button's
 * click, then toggles an ungrouped option or selects a grouped one. The skin sets it through the
 * "selected" and "group" attributes. A checkbox is an option whose check is its selection.
 */
#include "duilib/option.h"

#include "duilib/paint_manager.h"
#include "internal/attribute_values.h"

using namespace duilib_impl;

namespace DuiLib {

LPCTSTR COptionUI::GetClass() const { return L"OptionUI"; }

bool COptionUI::IsSelected() const { return m_bSelected; }

void COptionUI::Selected(bool bSelected, bool bTriggerEvent) {
  // An unchanged state raises no event and does not touch the group.
  if (m_bSelected == bSelected) return;
  m_bSelected = bSelected;
  // Without a manager and root, only this option changes.
  if (bSelected && !m_sGroupName.empty() && GetManager() && GetManager()->GetRoot()) {
    std::wstring group = m_sGroupName;
    // The search returns false for every control so that the whole tree is visited.
    GetManager()->GetRoot()->FindInTree([&](CControlUI* control) {
      auto* other = dynamic_cast<COptionUI*>(control);
      // Each cleared option raises its own event when this call raises one.
      if (other && other != this && other->m_sGroupName == group) other->Selected(false, bTriggerEvent);
      return false;
    });
  }
  if (bTriggerEvent) RaiseNotify(DUI_MSGTYPE_SELECTCHANGED);
}

std::wstring COptionUI::GetGroup() const { return m_sGroupName; }

void COptionUI::SetGroup(LPCTSTR pStrGroupName) { m_sGroupName = pStrGroupName ? pStrGroupName : L""; }

bool COptionUI::Activate() {
  // The window is read first, since the option may no longer exist after the click.
  HWND hwnd = GetManager() ? GetManager()->GetPaintWindow() : nullptr;
  if (!CButtonUI::Activate()) return false;
  // The click's handler may have destroyed the window and this option with it.
  if (hwnd && !IsWindow(hwnd)) return true;
  // An ungrouped option toggles. A grouped one only selects, so a click never leaves a group
  // empty.
  Selected(m_sGroupName.empty() ? !m_bSelected : true);
  return true;
}

void COptionUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  std::wstring name = pstrName ? pstrName : L"";
  if (name == L"selected") {
    // Applied at once. If "group" comes later in the skin, no other option of the group is cleared
    // here.
    Selected(ParseBool(pstrValue));
  } else if (name == L"group") {
    SetGroup(pstrValue);
  } else {
    CButtonUI::SetAttribute(pstrName, pstrValue);
  }
}

LPCTSTR CCheckBoxUI::GetClass() const { return L"CheckBoxUI"; }

bool CCheckBoxUI::GetCheck() const { return IsSelected(); }

void CCheckBoxUI::SetCheck(bool bCheck, bool bTriggerEvent) { Selected(bCheck, bTriggerEvent); }

}  // namespace DuiLib
