/*
 * The base control: name, plain or language text, tooltip, user data, colour, image, visibility,
 * enabled state and a placement that either flows in its parent or floats by offsets or by
 * fractions. Attributes by name map onto the setters. Changes that affect layout have the parent
 * placed again, or the manager update the whole tree when the control is the root. Notifications
 * go out through the manager and are dropped while the control has none.
 */
#include "duilib/control.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <utility>

#include "duilib/paint_manager.h"
#include "duilib/resource_manager.h"
#include "internal/attribute_values.h"
#include "internal/pixel_math.h"
#include "internal/show_log.h"
#include "internal/text_or_empty.h"

using namespace duilib_impl;

namespace DuiLib {
namespace {

// Rounds to the nearest pixel; for example a length of 301 at 0.5 gives 151.
LONG Fraction(LONG length, double part) { return ClampedPixel(std::llround(length * part)); }

// The share of its parent's width a control placed by fractions covers, in percent.
int WidthPercent(const TPercentInfo& fractions) {
  // For example left 0.25 and right 0.75 give 50.
  return static_cast<int>(std::lround((fractions.right - fractions.left) * 100));
}

}  // namespace

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() = default;

LPCTSTR CControlUI::GetClass() const { return L"ControlUI"; }

std::wstring CControlUI::GetName() const { return m_sName; }

void CControlUI::SetName(LPCTSTR pstrName) { m_sName = OrEmpty(pstrName); }

std::wstring CControlUI::GetText() const { return m_sText; }

void CControlUI::SetText(LPCTSTR pstrText) {
  // Clearing the id detaches the control from language texts, so reloading them leaves this text
  // alone.
  m_sTextId.clear();
  ChangeText(OrEmpty(pstrText));
}

std::wstring CControlUI::GetTextId() const { return m_sTextId; }

void CControlUI::SetTextId(LPCTSTR pstrId) {
  m_sTextId = OrEmpty(pstrId);
  // The resource manager gives the current language's text of the id, or the id itself when it has
  // none.
  ChangeText(CResourceManager::GetInstance()->GetText(m_sTextId.c_str()));
}

void CControlUI::ChangeText(std::wstring text) {
  // An unchanged text is neither stored nor reported.
  if (m_sText == text) return;
  m_sText = std::move(text);
  TellTextChanged(*this);
}

std::wstring CControlUI::GetToolTip() const { return m_sToolTip; }

void CControlUI::SetToolTip(LPCTSTR pstrText) { m_sToolTip = OrEmpty(pstrText); }

std::wstring CControlUI::GetUserData() const { return m_sUserData; }

void CControlUI::SetUserData(LPCTSTR pstrText) { m_sUserData = OrEmpty(pstrText); }

DWORD CControlUI::GetBkColor() const { return m_dwBkColor; }

void CControlUI::SetBkColor(DWORD dwColor) { m_dwBkColor = dwColor; }

std::wstring CControlUI::GetBkImage() const { return m_sBkImage; }

void CControlUI::SetBkImage(LPCTSTR pStrImage) { m_sBkImage = OrEmpty(pStrImage); }

bool CControlUI::IsVisible() const { return m_bVisible; }

void CControlUI::SetVisible(bool bVisible) {
  if (m_bVisible == bVisible) return;
  m_bVisible = bVisible;
  // Hiding or showing changes which children flow, so the parent is laid out again.
  NeedParentUpdate();
  TellControlShown(*this);
}

bool CControlUI::IsEnabled() const { return m_bEnabled; }

void CControlUI::SetEnabled(bool bEnable) { m_bEnabled = bEnable; }

const RECT& CControlUI::GetPos() const { return m_rcItem; }

void CControlUI::SetPos(RECT rc, bool /*bNeedInvalidate*/) {
  // For a floating control the absolute rectangle becomes offsets from the parent's top-left and
  // any fractional placement is dropped; for example parent at 100, 50 and rc {120, 60, 220, 90}
  // give {20, 10, 120, 40}.
  if (m_bFloat) {
    RECT parent = ParentRect();
    m_rcFloat = RECT{PixelDifference(rc.left, parent.left), PixelDifference(rc.top, parent.top),
                     PixelDifference(rc.right, parent.left), PixelDifference(rc.bottom, parent.top)};
    m_bFloatByPercent = false;
  }
  PlaceAt(rc);
}

bool CControlUI::IsFloat() const { return m_bFloat; }

void CControlUI::SetFloat(bool bFloat) {
  if (m_bFloat == bFloat) return;
  m_bFloat = bFloat;
  NeedParentUpdate();
}

TPercentInfo CControlUI::GetFloatPercent() const { return m_piFloatPercent; }

void CControlUI::SetFloatPercent(TPercentInfo piFloatPercent) {
  // The progress is reported on the first fractional placement and afterwards only when the
  // rounded width percent changes.
  const bool widthChanged = !m_bFloatByPercent || WidthPercent(m_piFloatPercent) != WidthPercent(piFloatPercent);
  m_piFloatPercent = piFloatPercent;
  m_bFloatByPercent = true;
  m_bFloat = true;
  // Without a manager only the fractions are stored; the placement follows the next layout.
  if (m_pManager) PlaceAt(FloatRectIn(ParentRect()));
  if (widthChanged) TellProgress(*this, WidthPercent(piFloatPercent));
}

int CControlUI::GetFixedWidth() const { return m_cxFixed; }

void CControlUI::SetFixedWidth(int cx) {
  // Negative sizes are ignored; 0 means no fixed width, so the control shares the length left
  // over.
  if (cx < 0 || m_cxFixed == cx) return;
  m_cxFixed = cx;
  NeedParentUpdate();
}

int CControlUI::GetFixedHeight() const { return m_cyFixed; }

void CControlUI::SetFixedHeight(int cy) {
  if (cy < 0 || m_cyFixed == cy) return;
  m_cyFixed = cy;
  NeedParentUpdate();
}

// Ignores the available size and reports only the fixed sizes, 0 for a dimension without one.
CDuiSize CControlUI::EstimateSize(CDuiSize /*szAvailable*/) { return CDuiSize{m_cxFixed, m_cyFixed}; }

void CControlUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  // A null name and names not listed here are ignored.
  if (!pstrName) return;
  std::wstring name = pstrName;
  if (name == L"name") {
    SetName(pstrValue);
  } else if (name == L"text") {
    SetText(pstrValue);
  } else if (name == L"textid") {
    SetTextId(pstrValue);
  } else if (name == L"tooltip") {
    SetToolTip(pstrValue);
  } else if (name == L"userdata") {
    SetUserData(pstrValue);
  } else if (name == L"visible") {
    SetVisible(ParseBool(pstrValue));
  } else if (name == L"enabled") {
    SetEnabled(ParseBool(pstrValue));
  } else if (name == L"float") {
    SetFloat(ParseBool(pstrValue));
  } else if (name == L"floatpercent") {
    SetFloatPercent(ParsePercent(pstrValue));
  } else if (name == L"pos") {
    // Relative to the parent for a floating control; either way it gives the fixed size.
    m_rcFloat = ParseRect(pstrValue);
    // Offsets from "pos" override any fractional placement.
    m_bFloatByPercent = false;
    m_cxFixed = RectWidth(m_rcFloat);
    m_cyFixed = RectHeight(m_rcFloat);
    NeedParentUpdate();
  } else if (name == L"width") {
    SetFixedWidth(ParseInt(pstrValue));
  } else if (name == L"height") {
    SetFixedHeight(ParseInt(pstrValue));
  } else if (name == L"bkcolor") {
    SetBkColor(ParseColor(pstrValue));
  } else if (name == L"bkimage") {
    SetBkImage(pstrValue);
  }
}

// True only for a control that is both visible and enabled; subclasses raise their notifications
// only after this.
bool CControlUI::Activate() { return IsVisible() && IsEnabled(); }

CPaintManagerUI* CControlUI::GetManager() const { return m_pManager; }

CControlUI* CControlUI::GetParent() const { return m_pParent; }

// Records manager and parent only; the control is not laid out here.
void CControlUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent) {
  m_pManager = pManager;
  m_pParent = pParent;
}

CControlUI* CControlUI::FindInTree(const std::function<bool(CControlUI*)>& match) {
  return match(this) ? this : nullptr;
}

void CControlUI::NeedParentUpdate() {
  if (!m_pManager) return;
  // The parent is placed again in its own current rectangle, which lays out all its children,
  // siblings included.
  if (m_pParent) {
    m_pParent->PlaceAt(m_pParent->m_rcItem);
  } else {
    m_pManager->NeedUpdate();
  }
}

void CControlUI::PlaceAt(const RECT& rc) { m_rcItem = rc; }

RECT CControlUI::FloatRectIn(const RECT& parentRect) const {
  // Fractions are of the parent's width and height, from its top-left; for example parent {0, 0,
  // 400, 200} with {0.25, 0, 0.75, 0.5} gives {100, 0, 300, 100}.
  if (m_bFloatByPercent) {
    LONG width = PixelDifference(parentRect.right, parentRect.left);
    LONG height = PixelDifference(parentRect.bottom, parentRect.top);
    return RECT{PixelSum(parentRect.left, Fraction(width, m_piFloatPercent.left)),
                PixelSum(parentRect.top, Fraction(height, m_piFloatPercent.top)),
                PixelSum(parentRect.left, Fraction(width, m_piFloatPercent.right)),
                PixelSum(parentRect.top, Fraction(height, m_piFloatPercent.bottom))};
  }
  return RECT{PixelSum(parentRect.left, m_rcFloat.left), PixelSum(parentRect.top, m_rcFloat.top),
              PixelSum(parentRect.left, m_rcFloat.right), PixelSum(parentRect.top, m_rcFloat.bottom)};
}

RECT CControlUI::ParentRect() const {
  // The root's parent rectangle is its window's client area, or empty when there is no manager or
  // window.
  if (m_pParent) return m_pParent->m_rcItem;
  RECT client{0, 0, 0, 0};
  if (m_pManager && m_pManager->GetPaintWindow()) GetClientRect(m_pManager->GetPaintWindow(), &client);
  return client;
}

void CControlUI::RaiseNotify(LPCTSTR type, WPARAM wParam, LPARAM lParam) {
  // Without a manager the notification is dropped.
  if (m_pManager) m_pManager->SendNotify(this, type, wParam, lParam);
}

}  // namespace DuiLib
