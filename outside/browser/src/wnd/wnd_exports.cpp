// The export of "brwWndLib.dll".
#include <cstdio>
#include <memory>

#include "common/record.h"
#include "common/script_file.h"
#include "common/stand_in_files.h"
#include "wnd/browser_wnd_stand_in.h"

namespace {

// Made by the first getInstance that the script lets through; kept until the library is unloaded.
std::unique_ptr<browser_stand_in::BrowserWndStandIn>& TheWnd() {
  static std::unique_ptr<browser_stand_in::BrowserWndStandIn> wnd;
  return wnd;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) GAMELAUNCHER::IBrowserWnd* getInstance() {
  if (TheWnd()) return TheWnd().get();
  browser_stand_in::StandInFiles files = browser_stand_in::FilesOfThisLibrary();
  browser_stand_in::Record record(files.record);
  try {
    browser_stand_in::WndScript script =
        browser_stand_in::ParseWndScript(browser_stand_in::ReadScriptFile(files.script));
    record.Write({{"call", "getInstance"}, {"created", script.create}});
    if (!script.create) return nullptr;
    TheWnd() = std::make_unique<browser_stand_in::BrowserWndStandIn>(std::move(script), record);
    return TheWnd().get();
  } catch (const browser_stand_in::ScriptError& error) {
    record.Write({{"call", "getInstance"}, {"created", false}, {"scriptError", error.what()}});
    std::fprintf(stderr, "brwWndLib.dll: %s\n", error.what());
    return nullptr;
  }
}
