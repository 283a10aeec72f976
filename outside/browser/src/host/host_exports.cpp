// The exports of "brwHostLib.dll".
#include <memory>

#include "common/hand_out.h"
#include "host/browser_host_stand_in.h"

namespace {

using browser_stand_in::BrowserHostStandIn;

// Ended by DestroyBrowserDll, or when the library is unloaded.
std::unique_ptr<BrowserHostStandIn>& TheHost() {
  // Made by the first CreateBrowserDllObj whose script allows it; later calls hand out this same
  // object.
  static std::unique_ptr<BrowserHostStandIn> host;
  return host;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) GAMELAUNCHER::IBrowserHost* CreateBrowserDllObj() {
  return browser_stand_in::HandOut(TheHost(), "brwHostLib.dll", "CreateBrowserDllObj",
                                   browser_stand_in::ParseHostScript);
}

extern "C" __attribute__((visibility("default"))) void DestroyBrowserDll() {
  // Written through a fresh Record, since the host may be gone already or may never have been
  // made.
  browser_stand_in::Record(browser_stand_in::FilesOfThisLibrary().record).Write({{"call", "DestroyBrowserDll"}});
  TheHost().reset();
}
