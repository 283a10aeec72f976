// Message maps: notifications dispatched to member functions by notification type and control
// name.
//
//   class MyWnd : public DuiLib::WindowImplBase {
//     void OnApply(DuiLib::TNotifyUI& msg);
//     DUI_DECLARE_MESSAGE_MAP()
//   };
//   DUI_BEGIN_MESSAGE_MAP(MyWnd, DuiLib::WindowImplBase)
//     DUI_ON_CLICK_CTRNAME(L"btn_apply", OnApply)
//   DUI_END_MESSAGE_MAP()
//
// An entry naming the sender's control wins over an entry for any control of the same type,
// wherever each stands in the chain of maps; otherwise the map of the most derived class wins.
#pragma once

#include "duilib/notify.h"

namespace DuiLib {

class CNotifyPump;
// Calls the handler on the pump, which is an object of the class whose map holds the entry.
using DUI_PMSG = void (*)(CNotifyPump* pump, TNotifyUI& msg);

struct DUI_MSGMAP_ENTRY {
  LPCTSTR sMsgType;   // null ends a map
  LPCTSTR sCtrlName;  // null: any control
  DUI_PMSG pfn;
};

struct DUI_MSGMAP {
  const DUI_MSGMAP* (*pfnGetBaseMap)();  // null for the root of the chain
  const DUI_MSGMAP_ENTRY* lpEntries;
};

class CNotifyPump {
 public:
  virtual ~CNotifyPump() = default;
  // Calls the handler the map chain gives for the notification; false when there is none.
  bool NotifyPump(TNotifyUI& msg);

 protected:
  static const DUI_MSGMAP* GetThisMessageMap();
  virtual const DUI_MSGMAP* GetMessageMap() const;
};

}  // namespace DuiLib

// Leaves the class's access at protected.
#define DUI_DECLARE_MESSAGE_MAP()                         \
 protected:                                               \
  static const ::DuiLib::DUI_MSGMAP* GetThisMessageMap(); \
  const ::DuiLib::DUI_MSGMAP* GetMessageMap() const override;

#define DUI_BEGIN_MESSAGE_MAP(theClass, baseClass)                                            \
  const ::DuiLib::DUI_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const ::DuiLib::DUI_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                              \
    using TheBaseClass = baseClass;                                                           \
    static const ::DuiLib::DUI_MSGMAP_ENTRY entries[] = {
#define DUI_MSGMAP_HANDLER(memberFxn) \
  [](::DuiLib::CNotifyPump* pump, ::DuiLib::TNotifyUI& msg) { static_cast<ThisClass*>(pump)->memberFxn(msg); }
#define DUI_ON_MSGTYPE(msgtype, memberFxn) {msgtype, nullptr, DUI_MSGMAP_HANDLER(memberFxn)},
#define DUI_ON_MSGTYPE_CTRNAME(msgtype, ctrname, memberFxn) {msgtype, ctrname, DUI_MSGMAP_HANDLER(memberFxn)},
#define DUI_ON_CLICK_CTRNAME(ctrname, memberFxn) DUI_ON_MSGTYPE_CTRNAME(DUI_MSGTYPE_CLICK, ctrname, memberFxn)
#define DUI_ON_SELECTCHANGED_CTRNAME(ctrname, memberFxn) \
  DUI_ON_MSGTYPE_CTRNAME(DUI_MSGTYPE_SELECTCHANGED, ctrname, memberFxn)
#define DUI_ON_ITEMSELECT_CTRNAME(ctrname, memberFxn) DUI_ON_MSGTYPE_CTRNAME(DUI_MSGTYPE_ITEMSELECT, ctrname, memberFxn)
#define DUI_END_MESSAGE_MAP()                                                          \
  { nullptr, nullptr, nullptr }                                                        \
  }                                                                                    \
  ;                                                                                    \
  static const ::DuiLib::DUI_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                                         \
  }
