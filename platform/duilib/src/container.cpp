/*
 * A container owns its children and deletes them when they are removed or when it goes. Placing
 * the container places floating children by their float rectangles within its whole rectangle,
 * then lays the flowing ones (visible, not floating) out inside its inset. The base container
 * stacks them all at the inner top-left; the vertical and horizontal layouts line them up, sharing
 * the length left by fixed sizes. Any change of the child list or inset lays out again, but only
 * once the container has a manager.
 */
#include "duilib/container.h"

#include <algorithm>
#include <iterator>

#include "internal/attribute_values.h"
#include "internal/pixel_math.h"

using namespace duilib_impl;

namespace DuiLib {
namespace {

// Lengths along a layout's direction: fixed lengths as they are; what the fixed ones leave of the
// available length is shared evenly by the others (the first ones get the odd pixels).
std::vector<LONG> ShareLength(const std::vector<CControlUI*>& items, LONG available,
                              const std::function<int(const CControlUI*)>& fixedLength) {
  // The fixed lengths are summed in 64 bits so many large fixed lengths cannot overflow the sum.
  std::int64_t fixed = 0;
  LONG sharing = 0;
  for (const CControlUI* item : items) {
    if (fixedLength(item) > 0) {
      fixed += fixedLength(item);
    } else {
      ++sharing;
    }
  }
  // When the fixed lengths exceed the available length, the sharing items get 0 and the fixed ones
  // keep their full lengths.
  LONG rest = ClampedPixel(std::max<std::int64_t>(available - fixed, 0));
  std::vector<LONG> lengths;
  LONG shared = 0;
  for (const CControlUI* item : items) {
    if (fixedLength(item) > 0) {
      lengths.push_back(fixedLength(item));
    } else {
      // Only reached for a sharing item, so sharing is at least 1 here. Example: 100 available,
      // one fixed 30 and three sharing, rest 70 gives 24, 23, 23.
      lengths.push_back(rest / sharing + (shared < rest % sharing ? 1 : 0));
      ++shared;
    }
  }
  return lengths;
}

}  // namespace

CContainerUI::CContainerUI() = default;

// Children are owned: deleting the container deletes every child, and through theirs their
// subtrees.
CContainerUI::~CContainerUI() {
  for (CControlUI* item : m_items) delete item;
}

LPCTSTR CContainerUI::GetClass() const { return L"ContainerUI"; }

bool CContainerUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

bool CContainerUI::AddAt(CControlUI* pControl, int iIndex) {
  // An index equal to the count appends; null or out of range adds nothing and returns false, so
  // the caller keeps ownership.
  if (!pControl || iIndex < 0 || iIndex > GetCount()) return false;
  m_items.insert(m_items.begin() + iIndex, pControl);
  // The child takes this container's manager and this container as its parent, which for a
  // container reaches its whole subtree.
  pControl->SetManager(GetManager(), this);
  Relayout();
  return true;
}

// A found child is deleted, so the caller's pointer is dangling afterwards; a control not in the
// list is neither removed nor deleted.
bool CContainerUI::Remove(CControlUI* pControl) {
  auto found = std::find(m_items.begin(), m_items.end(), pControl);
  if (found == m_items.end()) return false;
  m_items.erase(found);
  delete pControl;
  Relayout();
  return true;
}

void CContainerUI::RemoveAll() {
  // The list is swapped out first, so the container holds no child pointer while the children are
  // being deleted.
  std::vector<CControlUI*> items;
  items.swap(m_items);
  for (CControlUI* item : items) delete item;
  Relayout();
}

CControlUI* CContainerUI::GetItemAt(int iIndex) const {
  // Out of range gives null rather than failing.
  if (iIndex < 0 || iIndex >= GetCount()) return nullptr;
  return m_items[static_cast<size_t>(iIndex)];
}

int CContainerUI::GetItemIndex(CControlUI* pControl) const {
  auto found = std::find(m_items.begin(), m_items.end(), pControl);
  return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

int CContainerUI::GetCount() const { return static_cast<int>(m_items.size()); }

RECT CContainerUI::GetInset() const { return m_rcInset; }

void CContainerUI::SetInset(RECT rcInset) {
  m_rcInset = rcInset;
  Relayout();
}

void CContainerUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName && std::wstring(pstrName) == L"inset") {
    SetInset(ParseRect(pstrValue));
  } else {
    CControlUI::SetAttribute(pstrName, pstrValue);
  }
}

// Passes the manager down the whole subtree, each child taking this container as its parent.
void CContainerUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent) {
  CControlUI::SetManager(pManager, pParent);
  for (CControlUI* item : m_items) item->SetManager(pManager, this);
}

// Depth-first with the container before its children, so the first match in child order wins.
CControlUI* CContainerUI::FindInTree(const std::function<bool(CControlUI*)>& match) {
  if (match(this)) return this;
  for (CControlUI* item : m_items) {
    if (CControlUI* found = item->FindInTree(match)) return found;
  }
  return nullptr;
}

// Floating children are placed against the whole rectangle, flowing ones only against the
// rectangle shrunk by the inset.
void CContainerUI::PlaceAt(const RECT& rc) {
  CControlUI::PlaceAt(rc);
  for (CControlUI* item : m_items) {
    if (item->IsVisible() && item->IsFloat()) item->PlaceAt(item->FloatRectIn(rc));
  }
  LayoutFlow(RECT{PixelSum(rc.left, m_rcInset.left), PixelSum(rc.top, m_rcInset.top),
                  PixelDifference(rc.right, m_rcInset.right), PixelDifference(rc.bottom, m_rcInset.bottom)});
}

// Each flowing child gets its fixed size or, when it has none, the whole inner size, always at the
// inner top-left, so they overlap.
void CContainerUI::LayoutFlow(const RECT& rcInner) {
  for (CControlUI* item : m_items) {
    if (!Flows(item)) continue;
    LONG width = item->GetFixedWidth() > 0 ? item->GetFixedWidth() : RectWidth(rcInner);
    LONG height = item->GetFixedHeight() > 0 ? item->GetFixedHeight() : RectHeight(rcInner);
    item->PlaceAt(RECT{rcInner.left, rcInner.top, PixelSum(rcInner.left, width), PixelSum(rcInner.top, height)});
  }
}

// Without a manager nothing is placed; the tree is laid out when the manager attaches and updates
// it.
void CContainerUI::Relayout() {
  if (GetManager()) PlaceAt(GetPos());
}

bool CContainerUI::Flows(const CControlUI* pControl) { return pControl->IsVisible() && !pControl->IsFloat(); }

void CContainerUI::PlaceItem(CControlUI* pControl, const RECT& rc) { pControl->PlaceAt(rc); }

LPCTSTR CVerticalLayoutUI::GetClass() const { return L"VerticalLayoutUI"; }

// Heights are shared along the column, each child takes its fixed width or the full inner width,
// and each top starts at the bottom of the child above.
void CVerticalLayoutUI::LayoutFlow(const RECT& rcInner) {
  std::vector<CControlUI*> flowing;
  std::copy_if(m_items.begin(), m_items.end(), std::back_inserter(flowing), Flows);
  std::vector<LONG> heights =
      ShareLength(flowing, RectHeight(rcInner), [](const CControlUI* item) { return item->GetFixedHeight(); });
  LONG top = rcInner.top;
  for (size_t i = 0; i < flowing.size(); ++i) {
    LONG width = flowing[i]->GetFixedWidth() > 0 ? flowing[i]->GetFixedWidth() : RectWidth(rcInner);
    const LONG bottom = PixelSum(top, heights[i]);
    PlaceItem(flowing[i], RECT{rcInner.left, top, PixelSum(rcInner.left, width), bottom});
    top = bottom;
  }
}

LPCTSTR CHorizontalLayoutUI::GetClass() const { return L"HorizontalLayoutUI"; }

// The mirror of the vertical layout: widths are shared along the row and heights are fixed or the
// full inner height.
void CHorizontalLayoutUI::LayoutFlow(const RECT& rcInner) {
  std::vector<CControlUI*> flowing;
  std::copy_if(m_items.begin(), m_items.end(), std::back_inserter(flowing), Flows);
  std::vector<LONG> widths =
      ShareLength(flowing, RectWidth(rcInner), [](const CControlUI* item) { return item->GetFixedWidth(); });
  LONG left = rcInner.left;
  for (size_t i = 0; i < flowing.size(); ++i) {
    LONG height = flowing[i]->GetFixedHeight() > 0 ? flowing[i]->GetFixedHeight() : RectHeight(rcInner);
    const LONG right = PixelSum(left, widths[i]);
    PlaceItem(flowing[i], RECT{left, rcInner.top, right, PixelSum(rcInner.top, height)});
    left = right;
  }
}

}  // namespace DuiLib
