// The export of "brwWndLib.dll".
#include <memory>

#include "common/hand_out.h"
#include "wnd/browser_wnd_stand_in.h"

namespace {

// Made by the first getInstance that the script lets through; kept until the library is unloaded.
std::unique_ptr<browser_stand_in::BrowserWndStandIn>& TheWnd() {
  static std::unique_ptr<browser_stand_in::BrowserWndStandIn> wnd;
  return wnd;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) GAMELAUNCHER::IBrowserWnd* getInstance() {
  return browser_stand_in::HandOut(TheWnd(), "brwWndLib.dll", "getInstance", browser_stand_in::ParseWndScript);
}
