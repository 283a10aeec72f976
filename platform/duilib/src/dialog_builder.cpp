/*
 * Builds a control tree from an XML skin file. Create finds the file, reads and parses it, applies
 * the Window element's size to the paint manager, and hands Window's first control element to
 * TreeBuilder. TreeBuilder walks the elements recursively: it makes each one from the built-in
 * table or through the caller's callback, applies its attributes, and adds the children it can
 * make to containers. Every failure, including nesting past the depth limit, ends with null rather
 * than a partial tree.
 */
#include "duilib/dialog_builder.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>

#include <pugixml.hpp>

#include "duilib/button.h"
#include "duilib/container.h"
#include "duilib/label.h"
#include "duilib/list.h"
#include "duilib/option.h"
#include "duilib/paint_manager.h"
#include "duilib/progress.h"
#include "duilib/resource_manager.h"
#include "duilib/tab_layout.h"
#include "duilib/web_browser.h"
#include "internal/attribute_values.h"
#include "internal/resource_files.h"
#include "internal/utf.h"

using namespace duilib_impl;

namespace DuiLib {
namespace {

// One instantiation per control type lets the table below hold plain function pointers.
template <class Control>
CControlUI* Make() {
  return new Control;
}

CControlUI* MakeKnown(const std::string& element) {
  // Built once on first use. "Label" and "Text" both make a CLabelUI.
  static const std::map<std::string, CControlUI* (*)()> makers = {
      {"Control", Make<CControlUI>},
      {"Container", Make<CContainerUI>},
      {"VerticalLayout", Make<CVerticalLayoutUI>},
      {"HorizontalLayout", Make<CHorizontalLayoutUI>},
      {"TabLayout", Make<CTabLayoutUI>},
      {"Label", Make<CLabelUI>},
      {"Text", Make<CLabelUI>},
      {"Edit", Make<CEditUI>},
      {"Button", Make<CButtonUI>},
      {"Option", Make<COptionUI>},
      {"CheckBox", Make<CCheckBoxUI>},
      {"Progress", Make<CProgressUI>},
      {"List", Make<CListUI>},
      {"ListLabelElement", Make<CListLabelElementUI>},
      {"ActiveX", Make<CActiveXUI>},
      {"WebBrowser", Make<CWebBrowserUI>},
  };
  auto found = makers.find(element);
  // An unknown name gives null, so Build can ask the callback instead.
  return found == makers.end() ? nullptr : found->second();
}

// Elements of a skin that describe drawing resources, not controls.
bool IsResourceElement(const std::string& element) {
  // Create skips these elements while looking for the root control.
  return element == "Font" || element == "Image" || element == "Default" || element == "Style";
}

// Deeper than any window needs; the control tree is built, laid out and destroyed by recursion,
// so a skin nested deeper would overflow the stack.
constexpr int kMostSkinDepth = 256;

// Holds the callback and a depth flag that, once set, stays set for the builder's life. A builder
// serves one skin.
class TreeBuilder {
 public:
  explicit TreeBuilder(IDialogBuilderCallback* callback) : callback_(callback) {}

  // The control of the element with its attributes and children; null when nobody makes it or
  // the skin nests too deep (TooDeep).
  CControlUI* Build(const pugi::xml_node& element, int depth = 1) {
    // The first child of Window is depth 1, so element 257 levels down trips the limit.
    if (depth > kMostSkinDepth) {
      tooDeep_ = true;
      return nullptr;
    }
    std::string name = element.name();
    CControlUI* control = MakeKnown(name);
    // The callback is asked only for names the table does not know, so it cannot replace a
    // built-in control.
    if (!control && callback_) control = callback_->CreateControl(Utf8ToWide(name).c_str());
    // An element nobody makes is dropped together with all its children; inside a container the
    // build goes on with the next sibling.
    if (!control) return nullptr;
    for (pugi::xml_attribute attribute : element.attributes()) {
      // Attributes are applied in document order and before any child is added.
      control->SetAttribute(Utf8ToWide(attribute.name()).c_str(), Utf8ToWide(attribute.value()).c_str());
    }
    // Child elements of a control that is not a container are ignored.
    if (auto* container = dynamic_cast<CContainerUI*>(control)) {
      for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        if (CControlUI* made = Build(child, depth + 1)) container->Add(made);
        // Stops at once, so no more siblings are built after the limit is hit.
        if (tooDeep_) break;
      }
    }
    // Because tooDeep_ is sticky, every level on the way back up also deletes its control and
    // returns null.
    if (!tooDeep_) return control;
    delete control;
    return nullptr;
  }

  bool TooDeep() const { return tooDeep_; }

 private:
  IDialogBuilderCallback* callback_;
  bool tooDeep_ = false;
};

// A path registered with the resource manager wins. Otherwise "dlg\main.xml" becomes the resource
// path followed by "dlg/main.xml".
std::wstring SkinPath(LPCTSTR skin) {
  std::wstring registered = CResourceManager::GetInstance()->GetFilePath(skin);
  if (!registered.empty()) return registered;
  return CPaintManagerUI::GetResourcePath() + ForwardSlashes(skin);
}

}  // namespace

CControlUI* CDialogBuilder::Create(LPCTSTR skin, IDialogBuilderCallback* pCallback, CPaintManagerUI* pManager) {
  // Only skins read from plain files are built; a null or empty name gives null.
  if (!skin || !*skin || CPaintManagerUI::GetResourceType() != UILIB_FILE) return nullptr;
  std::string bytes;
  if (!ReadWholeFile(SkinPath(skin), bytes)) return nullptr;
  pugi::xml_document document;
  if (!document.load_buffer(bytes.data(), bytes.size())) return nullptr;
  pugi::xml_node window = document.child("Window");
  if (!window) return nullptr;
  // The size is set before the tree is built, so it stays set even when building fails.
  if (pManager && window.attribute("size")) {
    CDuiSize size = ParseSize(Utf8ToWide(window.attribute("size").value()).c_str());
    pManager->SetInitSize(size.cx, size.cy);
  }
  TreeBuilder builder(pCallback);
  // Text, comments and resource elements are passed over, and the first element that builds
  // becomes the root. Later siblings are never built.
  for (pugi::xml_node child : window.children()) {
    if (child.type() != pugi::node_element || IsResourceElement(child.name())) continue;
    if (CControlUI* root = builder.Build(child)) return root;
    // An element that fails for an unknown name lets the next sibling try; one that nests too deep
    // ends the whole build.
    if (builder.TooDeep()) return nullptr;
  }
  return nullptr;
}

}  // namespace DuiLib
