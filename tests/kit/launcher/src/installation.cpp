/*
 * Lays out and drives a launcher installation in the temporary world. The constructor makes
 * game/app with a placed launcher and symlinks to the repository's resources, the Place and Write
 * methods add optional files, and Start and Run launch the real process, optionally through a
 * shell that sends its standard error to a file. services() and ReportedEvents need StartServices
 * first. Logs are read from game/app/log as UTF-16LE and split into lines.
 */
#include "kit/installation.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "kit/init_data.h"
#include "kit/placed_program.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

// The text of a UTF-16LE file.
std::string Utf16FileText(const std::string& path) {
  const std::string bytes = ReadFile(path);
  std::wstring text;
  // Pairs the bytes little-endian into code units, so 'A',0 gives L'A'; a trailing odd byte is
  // dropped.
  for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
    text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[at]) |
                                 (static_cast<unsigned char>(bytes[at + 1]) << 8));
  }
  return GAMELAUNCHER::WideToUtf8(text);
}

}  // namespace

std::string UpdaterProgramPath() { return DV_UPDATER_PROGRAM; }

// Only text ended by '\n' counts; an unterminated last line is left out, since a writer may still
// be adding to it.
std::vector<std::string> WholeLines(const std::string& path) {
  std::vector<std::string> lines;
  const std::string text = ReadFile(path);
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

Installation::Installation() : Installation(DV_LAUNCHER_PROGRAM) {}

// appDir_ uses world in the initialiser list, which works because world is declared before appDir_
// and so is built first.
Installation::Installation(const std::string& launcherProgram) : appDir_(world.Path("game/app") + "/") {
  // res/data is the installation's own real folder, while res.xml, xml and lang beside it are
  // symlinks into the repository.
  fs::create_directories(appDir_ + "res/data");
  PlaceProgram(launcherProgram, appDir_ + "dvLauncher");
  for (const char* entry : {"res.xml", "xml", "lang"}) {
    fs::create_symlink(fs::path(DV_RES_DIR) / entry, fs::path(appDir_) / "res" / entry);
  }
}

// Closes every crash-watcher window in turn; if one does not go in time the loop stops instead of
// finding the same window again forever.
Installation::~Installation() {
  if (!crashWatcherPlaced_) return;
  while (HWND server = FindWindowW(L"CrashWatcherWindow", nullptr)) {
    PostMessageW(server, WM_CLOSE, 0, 0);
    if (!WaitUntil([server] { return !IsWindow(server); })) break;
  }
}

std::wstring Installation::exeDir() const { return GAMELAUNCHER::Utf8ToWide(appDir_); }

void Installation::WriteInitData(const std::string& json) const { kit::WriteInitData(appDir_, json); }

void Installation::WriteCustomData(const std::string& json) const {
  world.WriteFile("game/app/res/data/custom.dat", json);
}

void Installation::PlaceUpdater() const { PlaceProgram(UpdaterProgramPath(), appDir_ + "mqPatchr.exe"); }

void Installation::WritePatchrData(const std::string& text) const { world.WriteFile("game/patchr.dat", text); }

void Installation::PlaceCrashWatcher() {
  PlaceProgram(DV_CRASH_WATCHER_PROGRAM, appDir_ + "crash_watcher.exe");
  crashWatcherPlaced_ = true;
}

void Installation::PlacePlayhost() const { PlaceProgram(DV_PLAYHOST_LIBRARY, appDir_ + "playhost.dll"); }

void Installation::PlaceBrowserHost(const std::string& script) const {
  PlaceBrowserHostBuild(DV_BROWSER_HOST_LIBRARY, script);
}

void Installation::PlaceBrowserHostBuiltElsewhere(const std::string& script) const {
  PlaceBrowserHostBuild(DV_BROWSER_HOST_LIBRARY_BUILT_ELSEWHERE, script);
}

void Installation::PlaceBrowserHostBuild(const std::string& build, const std::string& script) const {
  // Placed again for a later run, the library stays and the script is replaced.
  const std::string library = appDir_ + "browserSource/brwHostLib.dll";
  if (!fs::exists(library)) PlaceProgram(build, library);
  world.WriteFile("game/app/browserSource/brwHostLib.script", script);
}

std::vector<std::string> Installation::BrowserHostCalls() const {
  return WholeLines(appDir_ + "browserSource/brwHostLib.record");
}

ServicesProcess& Installation::StartServices(const std::string& script) {
  fs::create_directories(world.Path("services"));
  return services_.emplace(world.Path("services"), script);
}

// Each /collect body is a JSON array of records; other bodies are skipped, and a record without
// event_id gives an empty string.
std::vector<std::string> Installation::ReportedEvents() const {
  std::vector<std::string> events;
  for (const ServicesRequest& request : services().requests()) {
    if (request.path != "/collect") continue;
    const nlohmann::json batch = nlohmann::json::parse(request.body, nullptr, false);
    if (!batch.is_array()) continue;
    for (const nlohmann::json& record : batch) events.push_back(record.value("event_id", ""));
  }
  return events;
}

ChildProcess Installation::Start(const std::vector<std::string>& args) const {
  return ChildProcess::Start(appDir_ + "dvLauncher", args);
}

std::optional<int> Installation::Run(const std::vector<std::string>& args, std::chrono::milliseconds deadline) const {
  return Start(args).Wait(deadline);
}

// Under sh -c, $0 is the errors file and $1 the launcher, and exec makes the exit code the
// launcher's own.
std::optional<int> Installation::RunKeepingErrors(const std::string& errorsFile) const {
  return ChildProcess::Start("/bin/sh", {"-c", "exec \"$1\" 2>\"$0\"", errorsFile, appDir_ + "dvLauncher"}).Wait();
}

std::optional<int> Installation::RunKeepingErrors(const std::string& errorsFile, const std::vector<std::string>& args,
                                                  std::chrono::milliseconds deadline) const {
  return StartKeepingErrors(errorsFile, args).Wait(deadline);
}

ChildProcess Installation::StartKeepingErrors(const std::string& errorsFile,
                                              const std::vector<std::string>& args) const {
  // "$@" runs the launcher followed by the test's arguments, with its standard error going to $0.
  std::vector<std::string> shellArgs = {"-c", "exec \"$@\" 2>\"$0\"", errorsFile, appDir_ + "dvLauncher"};
  shellArgs.insert(shellArgs.end(), args.begin(), args.end());
  return ChildProcess::Start("/bin/sh", shellArgs);
}

// The log folder appearing is the sign the launcher got past its set-up.
bool Installation::HasLog() const { return fs::exists(appDir_ + "log"); }

bool Installation::LogContains(const std::string& text) const {
  for (const std::string& line : LogLines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// Splits each log on '\n', drops '\r', and keeps a last unterminated line. A missing log folder
// gives no lines instead of throwing.
std::vector<std::string> Installation::LogLines() const {
  std::vector<std::string> lines;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(appDir_ + "log", error)) {
    std::string line;
    for (char c : Utf16FileText(entry.path().string())) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else if (c != '\r') {
        line += c;
      }
    }
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace kit
