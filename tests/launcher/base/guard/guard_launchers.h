// Guard programs (guard_program/guard_program.cpp) started as launchers from folders of a
// temporary world, and what they report.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace GAMELAUNCHER {

// A launcher folder: the guard program placed in it, with "res/data/event" when given.
class LauncherFolder {
 public:
  LauncherFolder(const kit::TempWorld& world, const std::string& name, const std::optional<std::string>& event);

  const std::string& program() const { return program_; }
  // The folder with its trailing separator, as GetExeDir gives it to the placed program.
  std::wstring exeDir() const;

 private:
  std::string folder_;
  std::string program_;
};

// What a guard program wrote to its report file, read as it grows.
class LauncherReport {
 public:
  explicit LauncherReport(std::string path) : path_(std::move(path)) {}

  const std::string& reportPath() const { return path_; }
  // The rest of each whole line that starts with prefix + " " (or "" for a line that is just
  // prefix), as they stand now.
  std::vector<std::string> LinesAfter(const std::string& prefix) const;
  // The first of them, waited for until the deadline.
  std::optional<std::string> WaitForLine(const std::string& prefix,
                                         std::chrono::milliseconds deadline = std::chrono::seconds(20)) const;
  // Its own narrow command line, as it reported it.
  std::string CommandLine() const;

 private:
  std::string path_;
};

// The window handle a report line gives as a number.
HWND WindowOfNumber(const std::string& number);

// One guard program started by the test. It is killed when it goes, unless it has ended.
class Launcher : public LauncherReport {
 public:
  Launcher(const kit::TempWorld& world, const LauncherFolder& folder, const std::string& name,
           const std::vector<std::string>& extraArguments = {});

  // Its window once it has one (it passed its check); null when it ended first.
  HWND Window();
  // Asks the window to close: the program stops its guard and exits 0.
  void Close();
  std::optional<int> Wait() { return process_.Wait(); }
  kit::ChildProcess& process() { return process_; }

 private:
  kit::ChildProcess process_;
};

// The exit code of a second launcher that finds the game running or its limit reached.
constexpr int kSecondLauncherExit = 149;

}  // namespace GAMELAUNCHER
