// The stand-in of the runtime installer: records that it ran (its program, arguments and working
// folder), takes as long as it is told, at most a bounded time, and ends with the exit code it is
// told. Exit code 125: settings it cannot use, or a record it cannot write.
#include <sys/stat.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "run_record.h"
#include "settings.h"

namespace {

constexpr int kCannotRun = 125;

int Fail(const std::string& error) {
  std::cerr << "patch_installer: " << error << "\n";
  return kCannotRun;
}

bool Exists(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0;
}

// Waits out the run time, or less once the release file appears.
void TakeTime(const patch_installer::Settings& settings) {
  const auto end = std::chrono::steady_clock::now() + settings.runFor;
  constexpr auto kLook = std::chrono::milliseconds(5);
  for (;;) {
    if (!settings.until.empty() && Exists(settings.until)) return;
    const auto left = end - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return;
    std::this_thread::sleep_for(settings.until.empty() ? left
                                                       : std::min<std::chrono::steady_clock::duration>(left, kLook));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const patch_installer::SettingsOrError read = patch_installer::ReadSettings(args);
  if (!read.settings) return Fail(read.error);
  const patch_installer::Settings& settings = *read.settings;
  if (!settings.record.empty()) {
    if (std::string error = patch_installer::RecordStart(settings.record, argc > 0 ? argv[0] : "", args);
        !error.empty()) {
      return Fail(error);
    }
  }
  TakeTime(settings);
  if (!settings.record.empty()) {
    if (std::string error = patch_installer::RecordEnd(settings.record, settings.exitCode); !error.empty()) {
      return Fail(error);
    }
  }
  return settings.exitCode;
}
