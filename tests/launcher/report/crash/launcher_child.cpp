// The child mode "launcher": a launcher's crash set-up, then the crash a test asks for. Its
// minidump callback writes a marker file with async-signal-safe calls only.
#include <fcntl.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>

#include "crash/crash_install.h"
#include "kit/child_process.h"
#include "posix/unique_fd.h"
#include "report/crash/crash_capture.h"
#include "report/crash/crash_report.h"
#include "support/folders/exe_paths.h"

namespace crash_test {
namespace {

using GAMELAUNCHER::CrashContext;

char markerPath[4096];

// A line buffer filled without allocating.
struct Line {
  char text[8192];
  std::size_t used = 0;

  void Add(const char* part) {
    while (*part && used < sizeof text) text[used++] = *part++;
  }
  void Add(const wchar_t* part) {
    for (; part && *part && used < sizeof text; ++part) text[used++] = *part < 128 ? static_cast<char>(*part) : '?';
  }
  void Add(std::uint64_t number) {
    char digits[24];
    std::size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number);
    while (count && used < sizeof text) text[used++] = digits[--count];
  }
};

Line line;  // built in the signal handler, so not on its small stack

bool WriteMarker(const wchar_t* dumpFolder, const wchar_t* dumpId, void* context, const CrashContext* crash,
                 const void* assertion, bool succeeded) {
  line.Add("succeeded=");
  line.Add(succeeded ? "1" : "0");
  line.Add("\nid=");
  line.Add(dumpId);
  line.Add("\nfolder=");
  line.Add(dumpFolder);
  line.Add("\nsignal=");
  line.Add(static_cast<std::uint64_t>(crash ? crash->signal : 0));
  line.Add("\nterminate=");
  line.Add(crash && crash->fromTerminate ? "1" : "0");
  line.Add("\n");
  posix::UniqueFd marker(open(markerPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (marker) {
    [[maybe_unused]] ssize_t written = write(marker.get(), line.text, line.used);
  }
  return GAMELAUNCHER::OnMinidumpWritten(dumpFolder, dumpId, context, crash, assertion, succeeded);
}

// Each crash keeps the marker in its own frame, so the dump's stack of the crashing thread holds it.
// This one is a leaf without instrumentation in every build: its frame lies in the red zone below
// the stack pointer.
[[gnu::noinline, gnu::no_sanitize("address", "undefined")]] void WriteThroughNull() {
  volatile char frame[sizeof kStackMarker];
  for (std::size_t i = 0; i < sizeof kStackMarker; ++i) frame[i] = kStackMarker[i];
  int* volatile nowhere = nullptr;
  *nowhere = frame[0];
}

[[gnu::noinline]] void Abort() {
  [[maybe_unused]] volatile char frame[sizeof kStackMarker];
  for (std::size_t i = 0; i < sizeof kStackMarker; ++i) frame[i] = kStackMarker[i];
  std::abort();
}

[[gnu::noinline]] void ThrowUncaught() {
  volatile char frame[sizeof kStackMarker];
  for (std::size_t i = 0; i < sizeof kStackMarker; ++i) frame[i] = kStackMarker[i];
  throw std::runtime_error(std::string("nobody catches this ") + static_cast<char>(frame[0]));
}

[[gnu::noinline]] void Recurse(std::size_t depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth != SIZE_MAX) Recurse(depth + 1);
  frame[1] = frame[0];
}

std::map<std::string, std::string> Options(const std::vector<std::string>& args) {
  std::map<std::string, std::string> options{{"crash", "none"}, {"setups", "1"}};
  for (const std::string& arg : args) {
    std::size_t equals = arg.find('=');
    if (equals != std::string::npos) options[arg.substr(0, equals)] = arg.substr(equals + 1);
  }
  return options;
}

}  // namespace

KIT_CHILD_MODE(launcher) {
  std::map<std::string, std::string> options = Options(args);
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  std::strncpy(markerPath, options["marker"].c_str(), sizeof markerPath - 1);
  GAMELAUNCHER::CrashCaptureSettings settings;
  settings.callback = WriteMarker;
  if (options.count("ready_wait_ms"))
    settings.limits.serverReadyWait = std::chrono::milliseconds(std::stoi(options["ready_wait_ms"]));
  if (options.count("dump_wait_ms"))
    settings.limits.dumpWait = std::chrono::milliseconds(std::stoi(options["dump_wait_ms"]));
  GAMELAUNCHER::CrashCapture::Instance().Configure(settings);
  for (int i = 0; i < std::stoi(options["setups"]); ++i) {
    GAMELAUNCHER::InitCrashReport(ChildParams(GAMELAUNCHER::GetExeDir()));
    GAMELAUNCHER::CrashCapture::Instance().WaitForSetUps();
  }
  const std::string& crash = options["crash"];
  if (crash == "none") return 0;
  if (crash == "null_write") WriteThroughNull();
  if (crash == "null_write_on_a_thread") std::thread(WriteThroughNull).join();
  if (crash == "abort") Abort();
  if (crash == "uncaught_exception") ThrowUncaught();
  if (crash == "stack_overflow") Recurse(0);
  return 2;  // no such crash
}

}  // namespace crash_test
