#include "installation.h"

#include <filesystem>

#include "kit/init_data.h"
#include "kit/placed_program.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace fs = std::filesystem;

Installation::Installation() : appDir_(world.Path("game/app") + "/") {
  // res/data is created as a real folder, and only res.xml, xml and lang become links, so anything
  // written under res/data stays in the temporary world.
  fs::create_directories(appDir_ + "res/data");
  kit::PlaceProgram(DV_LAUNCHER_PROGRAM, appDir_ + "dvLauncher");
  for (const char* entry : {"res.xml", "xml", "lang"}) {
    fs::create_symlink(fs::path(DV_RES_DIR) / entry, fs::path(appDir_) / "res" / entry);
  }
}

std::wstring Installation::exeDir() const { return Utf8ToWide(appDir_); }

void Installation::WriteInitData(const std::string& json) const { kit::WriteInitData(appDir_, json); }

void Installation::PlaceUpdater() const { kit::PlaceProgram(DV_UPDATER_PROGRAM, appDir_ + "mqPatchr.exe"); }

void Installation::WritePatchrData(const std::string& text) const { world.WriteFile("game/patchr.dat", text); }

void Installation::PlaceBrowserHost(const std::string& script) const {
  kit::PlaceProgram(DV_BROWSER_HOST_LIBRARY, appDir_ + "browserSource/brwHostLib.dll");
  world.WriteFile("game/app/browserSource/brwHostLib.script", script);
}

std::vector<std::string> Installation::BrowserHostCalls() const {
  std::vector<std::string> calls;
  const std::string record = kit::ReadFile(appDir_ + "browserSource/brwHostLib.record");
  // Only text that ends in a newline counts as a call, so text after the last newline is not
  // returned.
  for (size_t start = 0, end; (end = record.find('\n', start)) != std::string::npos; start = end + 1) {
    calls.push_back(record.substr(start, end - start));
  }
  return calls;
}

kit::ChildProcess Installation::Start(const std::vector<std::string>& args) const {
  return kit::ChildProcess::Start(appDir_ + "dvLauncher", args);
}

std::optional<int> Installation::Run(const std::vector<std::string>& args) const { return Start(args).Wait(); }

std::optional<int> Installation::RunKeepingErrors(const std::string& errorsFile) const {
  // The shell receives the errors file as $0 and the launcher as $1. It redirects standard error
  // into the file and then execs the launcher, so the exit code waited for is the launcher's own.
  return kit::ChildProcess::Start("/bin/sh", {"-c", "exec \"$1\" 2>\"$0\"", errorsFile, appDir_ + "dvLauncher"}).Wait();
}

bool Installation::HasLog() const { return fs::exists(appDir_ + "log"); }

bool Installation::LogContains(const std::string& text) const {
  std::string needle;
  // The log is UTF-16LE, so the needle is built from each unit low byte first: 'a' (0x61) becomes
  // the bytes 0x61 0x00.
  for (wchar_t unit : Utf8ToWide(text)) {
    needle += static_cast<char>(unit & 0xFF);
    needle += static_cast<char>((unit >> 8) & 0xFF);
  }
  // A missing log folder sets the error code instead of throwing, and the loop then sees no
  // entries, so the answer is false.
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(appDir_ + "log", error)) {
    if (kit::ReadFile(entry.path().string()).find(needle) != std::string::npos) return true;
  }
  return false;
}

}  // namespace GAMELAUNCHER
