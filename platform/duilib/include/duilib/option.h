// Options and check boxes: buttons with a selected state that raise "selectchanged" when it changes.
#pragma once

#include <string>

#include "duilib/button.h"

namespace DuiLib {

// Options of one group in a window exclude each other; an option without a group toggles.
class COptionUI : public CButtonUI {
 public:
  LPCTSTR GetClass() const override;

  bool IsSelected() const;
  // Raises "selectchanged" (when asked) only when the state changes; selecting an option of a
  // group deselects the others of the group, which raise theirs too.
  void Selected(bool bSelected, bool bTriggerEvent = true);
  std::wstring GetGroup() const;
  void SetGroup(LPCTSTR pStrGroupName);

  // "click", then the option is selected (grouped) or toggled.
  bool Activate() override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 private:
  bool m_bSelected = false;
  std::wstring m_sGroupName;
};

class CCheckBoxUI : public COptionUI {
 public:
  LPCTSTR GetClass() const override;

  bool GetCheck() const;
  void SetCheck(bool bCheck, bool bTriggerEvent = true);
};

}  // namespace DuiLib
