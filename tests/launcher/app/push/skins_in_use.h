// The toolkit on the repository's skins for as long as it stands; a push window still open goes
// with it.
#pragma once

#include "UIlib.h"
#include "core/app/push/push_wnd.h"

namespace GAMELAUNCHER {

class SkinsInUse {
 public:
  SkinsInUse() {
    DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
    DuiLib::CPaintManagerUI::SetResourcePath(L"" DV_RES_DIR);
    DuiLib::CResourceManager::GetInstance()->LoadResource(L"res.xml");
  }
  ~SkinsInUse() {
    ClosePushWnd();
    DuiLib::CPaintManagerUI::Term();
  }
  SkinsInUse(const SkinsInUse&) = delete;
  SkinsInUse& operator=(const SkinsInUse&) = delete;
};

}  // namespace GAMELAUNCHER
