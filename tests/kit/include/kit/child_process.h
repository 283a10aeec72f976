// Real child processes for cross-process tests: the test binary itself in a named mode, or any
// program.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kit {

using ChildMain = int (*)(const std::vector<std::string>& args);

// Registers a mode the test binary runs instead of the tests when started with --kit-child=NAME.
struct ChildModeRegistrar {
  ChildModeRegistrar(const char* name, ChildMain main);
};

#define KIT_CHILD_MODE(name)                                                                       \
  static int KitChildMode_##name(const std::vector<std::string>& args);                            \
  static const ::kit::ChildModeRegistrar kitChildModeRegistrar_##name(#name, KitChildMode_##name); \
  static int KitChildMode_##name([[maybe_unused]] const std::vector<std::string>& args)

// Runs the registered mode named in argv when there is one; returns its exit code.
std::optional<int> RunChildModeIfAsked(int argc, char** argv);

class ChildProcess {
 public:
  // This test binary again, in the named mode, with the arguments.
  static ChildProcess StartMode(const std::string& mode, const std::vector<std::string>& args = {});
  // A program; argv0 is the name the process is started as (the program path by default).
  static ChildProcess Start(const std::string& program, const std::vector<std::string>& args = {},
                            const std::optional<std::string>& argv0 = std::nullopt);

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // A child still running when its owner goes is killed and reaped.
  ~ChildProcess();

  pid_t pid() const { return pid_; }
  bool running();
  // The exit code (128 + signal when a signal ended it), or nothing when it still runs.
  std::optional<int> Wait(std::chrono::milliseconds deadline = std::chrono::seconds(20));
  void Kill(int signal);

 private:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  void Reap(int status);
  void KillAndReap();

  pid_t pid_ = -1;
  std::optional<int> exitCode_;
};

}  // namespace kit
