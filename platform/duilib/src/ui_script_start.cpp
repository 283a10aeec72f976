// The script a test names for a toolkit process, started with its first window.
#include <atomic>
#include <cstdlib>

#include "internal/line_sink.h"
#include "posix/file_reading.h"
#include "internal/ui_script.h"

namespace duilib_impl {
namespace {

constexpr const char* kScriptSetting = "DV_DUILIB_SCRIPT";
constexpr const char* kLogSetting = "DV_DUILIB_SCRIPT_LOG";

// The running script: it lives as long as the process, its timer ending with the thread's queue.
UiScriptRunner* runningScript = nullptr;

}  // namespace

void StartUiScriptOnce() {
  static std::atomic<bool> started{false};
  const char* path = std::getenv(kScriptSetting);
  if (!path || !*path || started.exchange(true)) return;
  const char* logSetting = std::getenv(kLogSetting);
  const std::string destination = logSetting && *logSetting ? logSetting : "1";
  auto log = [destination](const std::string& line) { AppendLine(destination, "[script] " + line); };

  std::string text;
  if (!posix::ReadWholeFile(path, text)) {
    log(std::string("cannot read the script ") + path);
    return;
  }
  std::string error;
  std::optional<std::vector<UiScriptStep>> steps = ParseUiScript(text, error);
  if (!steps) {
    log("not a script: " + error);
    return;
  }
  runningScript = new UiScriptRunner(std::move(*steps), log);
}

}  // namespace duilib_impl
