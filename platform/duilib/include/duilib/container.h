// Containers: a control that owns and lays out child controls.
#pragma once

#include <vector>

#include "duilib/control.h"

namespace DuiLib {

// Every child that does not float fills the area inside the inset, or takes its fixed size there.
class CContainerUI : public CControlUI {
 public:
  CContainerUI();
  ~CContainerUI() override;

  LPCTSTR GetClass() const override;

  // The container owns what it is given and deletes what it removes.
  virtual bool Add(CControlUI* pControl);
  virtual bool AddAt(CControlUI* pControl, int iIndex);
  virtual bool Remove(CControlUI* pControl);
  virtual void RemoveAll();
  CControlUI* GetItemAt(int iIndex) const;
  int GetItemIndex(CControlUI* pControl) const;
  int GetCount() const;

  RECT GetInset() const;
  void SetInset(RECT rcInset);

  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void SetManager(CPaintManagerUI* pManager, CControlUI* pParent) override;
  CControlUI* FindInTree(const std::function<bool(CControlUI*)>& match) override;

 protected:
  void PlaceAt(const RECT& rc) override;
  // Places the visible children that do not float inside the area within the inset.
  virtual void LayoutFlow(const RECT& rcInner);
  // Lays the children out again inside the container's current rectangle.
  void Relayout();
  static bool Flows(const CControlUI* pControl);
  static void PlaceItem(CControlUI* pControl, const RECT& rc);

  std::vector<CControlUI*> m_items;

 private:
  RECT m_rcInset{0, 0, 0, 0};
};

// Children one below the other: fixed heights first, the rest of the height shared by the others.
class CVerticalLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override;

 protected:
  void LayoutFlow(const RECT& rcInner) override;
};

// Children side by side: fixed widths first, the rest of the width shared by the others.
class CHorizontalLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override;

 protected:
  void LayoutFlow(const RECT& rcInner) override;
};

}  // namespace DuiLib
