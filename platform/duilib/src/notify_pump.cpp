/*
 * Dispatches a notification to exactly one handler, found in the message map chain. Entries naming
 * the sender are tried before entries for any control, and each pass walks from this class's map
 * through its base maps.
 */
#include "duilib/message_map.h"

#include <string>

#include "duilib/control.h"

namespace DuiLib {
namespace {

// An empty control name counts as naming no control.
bool NamesControl(const DUI_MSGMAP_ENTRY& entry) { return entry.sCtrlName && *entry.sCtrlName; }

}  // namespace

bool CNotifyPump::NotifyPump(TNotifyUI& msg) {
  // With no sender, the name is empty, so only entries for any control can match.
  std::wstring sender = msg.pSender ? msg.pSender->GetName() : std::wstring();
  // First an entry for the sender by name, then one for any control, each along the whole chain.
  for (bool byName : {true, false}) {
    for (const DUI_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
      // Each entry table ends with an entry whose message type is null.
      for (const DUI_MSGMAP_ENTRY* entry = map->lpEntries; entry && entry->sMsgType; ++entry) {
        if (msg.sType != entry->sMsgType || NamesControl(*entry) != byName) continue;
        if (byName && sender != entry->sCtrlName) continue;
        // The first match wins, so a derived class's entry hides a base entry for the same
        // message.
        entry->pfn(this, msg);
        return true;
      }
    }
  }
  return false;
}

// The chain's end: no entries, and no base map.
const DUI_MSGMAP* CNotifyPump::GetThisMessageMap() {
  static const DUI_MSGMAP_ENTRY entries[] = {{nullptr, nullptr, nullptr}};
  static const DUI_MSGMAP map = {nullptr, entries};
  return &map;
}

const DUI_MSGMAP* CNotifyPump::GetMessageMap() const { return GetThisMessageMap(); }

}  // namespace DuiLib
