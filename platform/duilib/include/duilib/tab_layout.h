// A container that shows one of its children at a time.
#pragma once

#include "duilib/container.h"

namespace DuiLib {

class CTabLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override;

  // The page added at the "selectedid" index (0 by default) is the one shown; later pages start
  // hidden.
  bool Add(CControlUI* pControl) override;
  bool AddAt(CControlUI* pControl, int iIndex) override;
  bool Remove(CControlUI* pControl) override;
  void RemoveAll() override;

  int GetCurSel() const;
  // Shows the page and hides the others; false for an index without a page.
  bool SelectItem(int iIndex);
  bool SelectItem(CControlUI* pControl);

  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 private:
  int m_iCurSel = -1;
  int m_iInitialSel = 0;
};

}  // namespace DuiLib
