// The base of every control: name, texts, visibility, enabled state, placement, background.
#pragma once

#include <functional>
#include <string>

#include "duilib/types.h"

namespace DuiLib {

class CPaintManagerUI;

class CControlUI {
 public:
  CControlUI();
  virtual ~CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;

  virtual LPCTSTR GetClass() const;

  std::wstring GetName() const;
  void SetName(LPCTSTR pstrName);
  std::wstring GetText() const;
  // Replaces any language id the text came from.
  void SetText(LPCTSTR pstrText);
  // The text becomes the current language's text of the id, and follows it on ReloadText.
  std::wstring GetTextId() const;
  void SetTextId(LPCTSTR pstrId);
  std::wstring GetToolTip() const;
  void SetToolTip(LPCTSTR pstrText);
  std::wstring GetUserData() const;
  void SetUserData(LPCTSTR pstrText);

  DWORD GetBkColor() const;
  void SetBkColor(DWORD dwColor);
  std::wstring GetBkImage() const;
  void SetBkImage(LPCTSTR pStrImage);

  // The control's own flags; a control inside a hidden container keeps its own flag.
  bool IsVisible() const;
  void SetVisible(bool bVisible = true);
  bool IsEnabled() const;
  void SetEnabled(bool bEnable = true);

  // Placement, in client coordinates of the window. A floating control is placed by its own
  // position relative to its parent's top-left corner, or by fractions of the parent's size; the
  // others are laid out by their container.
  const RECT& GetPos() const;
  // For a floating control the position is kept, relative to the parent, for later layouts.
  void SetPos(RECT rc, bool bNeedInvalidate = true);
  bool IsFloat() const;
  void SetFloat(bool bFloat = true);
  TPercentInfo GetFloatPercent() const;
  // Makes the control float and places it by the fractions from now on. A control whose width
  // share changes is a bar drawn by its width, and tells its percent (duilib_impl::TellProgress).
  void SetFloatPercent(TPercentInfo piFloatPercent);
  int GetFixedWidth() const;
  void SetFixedWidth(int cx);
  int GetFixedHeight() const;
  void SetFixedHeight(int cy);
  // Nothing is measured here: the fixed width and height.
  virtual CDuiSize EstimateSize(CDuiSize szAvailable);

  // Skin attributes by name; unknown names (drawing details such as fonts) are ignored.
  virtual void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue);

  // What a click of the user does: nothing when the control is hidden or disabled (false).
  // Buttons raise "click", options change their selection, list items select themselves.
  virtual bool Activate();

  CPaintManagerUI* GetManager() const;
  CControlUI* GetParent() const;
  virtual void SetManager(CPaintManagerUI* pManager, CControlUI* pParent);

  // The first control of this subtree, in document order, for which match is true.
  virtual CControlUI* FindInTree(const std::function<bool(CControlUI*)>& match);

  // Lays out the container this control sits in again (the whole window for the root).
  void NeedParentUpdate();

 protected:
  friend class CContainerUI;
  friend class CPaintManagerUI;

  // Takes the rectangle; containers then lay out their children inside it.
  virtual void PlaceAt(const RECT& rc);
  // Where a floating control goes inside a parent occupying parentRect.
  RECT FloatRectIn(const RECT& parentRect) const;
  // The rectangle of the parent (the window's client area for the root).
  RECT ParentRect() const;
  // Sends a notification through the manager, when the control belongs to one.
  void RaiseNotify(LPCTSTR type, WPARAM wParam = 0, LPARAM lParam = 0);

 private:
  // Takes the text, telling a change to whoever watches what the window shows.
  void ChangeText(std::wstring text);

  CPaintManagerUI* m_pManager = nullptr;
  CControlUI* m_pParent = nullptr;
  std::wstring m_sName;
  std::wstring m_sText;
  std::wstring m_sTextId;
  std::wstring m_sToolTip;
  std::wstring m_sUserData;
  std::wstring m_sBkImage;
  DWORD m_dwBkColor = 0;
  bool m_bVisible = true;
  bool m_bEnabled = true;
  bool m_bFloat = false;
  bool m_bFloatByPercent = false;
  RECT m_rcItem{0, 0, 0, 0};
  RECT m_rcFloat{0, 0, 0, 0};
  TPercentInfo m_piFloatPercent;
  int m_cxFixed = 0;
  int m_cyFixed = 0;
};

}  // namespace DuiLib
