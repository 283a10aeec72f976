// Builds a control tree from an XML skin.
//
//   <Window size="360,200">
//     <VerticalLayout name="root" bkcolor="#FFFFFFFF">
//       <Label name="wnd_title" textid="Notice" height="30"/>
//       <Button name="closebtn" float="true" pos="330,0,360,30"/>
//     </VerticalLayout>
//   </Window>
//
// The first control element under "Window" is the root. Elements: Control, Container,
// VerticalLayout, HorizontalLayout, TabLayout, Label, Text, Edit, Button, Option, CheckBox,
// Progress, List, ListLabelElement, ActiveX, WebBrowser; other names go to the callback, and an
// element nobody makes is skipped with what it holds. Elements that are not controls (fonts,
// images, defaults) are skipped.
#pragma once

#include "duilib/control.h"
#include "duilib/notify.h"

namespace DuiLib {

class CPaintManagerUI;

class CDialogBuilder {
 public:
  // skin: a resource id of the skin index, else a file under the resource folder. The Window
  // element's "size" goes to the manager. Null when the skin cannot be read or parsed, or holds
  // no control.
  CControlUI* Create(LPCTSTR skin, IDialogBuilderCallback* pCallback = nullptr, CPaintManagerUI* pManager = nullptr);
};

}  // namespace DuiLib
