// The exports of "brwHostLib.dll".
#include <cstdio>
#include <memory>

#include "common/record.h"
#include "common/script_file.h"
#include "common/stand_in_files.h"
#include "host/browser_host_stand_in.h"

namespace {

using browser_stand_in::BrowserHostStandIn;

// Ended by DestroyBrowserDll, or when the library is unloaded.
std::unique_ptr<BrowserHostStandIn>& TheHost() {
  static std::unique_ptr<BrowserHostStandIn> host;
  return host;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) GAMELAUNCHER::IBrowserHost* CreateBrowserDllObj() {
  if (TheHost()) return TheHost().get();
  browser_stand_in::StandInFiles files = browser_stand_in::FilesOfThisLibrary();
  browser_stand_in::Record record(files.record);
  try {
    browser_stand_in::HostScript script =
        browser_stand_in::ParseHostScript(browser_stand_in::ReadScriptFile(files.script));
    record.Write({{"call", "CreateBrowserDllObj"}, {"created", script.create}});
    if (!script.create) return nullptr;
    TheHost() = std::make_unique<BrowserHostStandIn>(std::move(script), record);
    return TheHost().get();
  } catch (const browser_stand_in::ScriptError& error) {
    record.Write({{"call", "CreateBrowserDllObj"}, {"created", false}, {"scriptError", error.what()}});
    std::fprintf(stderr, "brwHostLib.dll: %s\n", error.what());
    return nullptr;
  }
}

extern "C" __attribute__((visibility("default"))) void DestroyBrowserDll() {
  browser_stand_in::Record(browser_stand_in::FilesOfThisLibrary().record).Write({{"call", "DestroyBrowserDll"}});
  TheHost().reset();
}
