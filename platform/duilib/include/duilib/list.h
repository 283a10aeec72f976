// A list of items of which one at most is selected; selecting raises "itemselect" from the list.
#pragma once

#include "duilib/container.h"

namespace DuiLib {

class CListUI;

// An item of a list; clicking it selects it.
class CListElementUI : public CControlUI {
 public:
  LPCTSTR GetClass() const override;

  CListUI* GetOwner() const;
  int GetIndex() const;
  bool IsSelected() const;
  // Selecting goes through the owning list, which raises "itemselect".
  bool Select(bool bSelect = true);

  bool Activate() override;

 private:
  friend class CListUI;
  CListUI* m_pOwner = nullptr;
  int m_iIndex = -1;
  bool m_bSelected = false;
};

// An item showing its text.
class CListLabelElementUI : public CListElementUI {
 public:
  LPCTSTR GetClass() const override;
};

// Items one below the other, like a vertical layout.
class CListUI : public CVerticalLayoutUI {
 public:
  LPCTSTR GetClass() const override;

  bool Add(CControlUI* pControl) override;
  bool AddAt(CControlUI* pControl, int iIndex) override;
  bool Remove(CControlUI* pControl) override;
  void RemoveAll() override;

  int GetCurSel() const;
  // -1 clears the selection. "itemselect" (wParam the new index, lParam the old one) is raised
  // when the selection changes and bTriggerEvent is set. False for an index without an item.
  bool SelectItem(int iIndex, bool bTakeFocus = false, bool bTriggerEvent = true);

 private:
  void Renumber();
  CListElementUI* ElementAt(int iIndex) const;

  int m_iCurSel = -1;
};

}  // namespace DuiLib
