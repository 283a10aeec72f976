/*
 * Starts and watches child processes for tests. A test binary registers named child modes through
 * ChildModeRegistrar. StartMode reruns that binary with --kit-child=<mode>, and
 * RunChildModeIfAsked, when given that flag, runs the mode instead of the tests. ChildProcess owns
 * one pid: running polls it without blocking and caches the exit code, and Wait polls until the
 * child exits or a deadline passes. Destruction or move assignment kills and reaps a child that
 * has not yet been seen to exit.
 */
#include "kit/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace kit {
namespace {

constexpr const char* kModeFlag = "--kit-child=";

// A function-local static, so registrars running in other translation units' static initializers
// find the map constructed whatever the initialization order.
std::map<std::string, ChildMain>& Modes() {
  static std::map<std::string, ChildMain> modes;
  return modes;
}

std::string SelfPath() {
  char buffer[4096];
  // readlink adds no terminator, so the string is built from the returned length.
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) throw std::runtime_error("cannot read /proc/self/exe");
  return std::string(buffer, static_cast<size_t>(length));
}

}  // namespace

ChildModeRegistrar::ChildModeRegistrar(const char* name, ChildMain main) { Modes()[name] = main; }

std::optional<int> RunChildModeIfAsked(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  std::string flag = argv[1];
  // rfind at position 0 is a prefix test.
  if (flag.rfind(kModeFlag, 0) != 0) return std::nullopt;
  auto mode = Modes().find(flag.substr(std::string(kModeFlag).size()));
  // An unknown mode exits with 127, the code a shell gives for a command that cannot be found.
  if (mode == Modes().end()) return 127;
  // Everything after the flag is handed to the mode as its arguments.
  return mode->second(std::vector<std::string>(argv + 2, argv + argc));
}

ChildProcess ChildProcess::StartMode(const std::string& mode, const std::vector<std::string>& args) {
  std::vector<std::string> all{kModeFlag + mode};
  all.insert(all.end(), args.begin(), args.end());
  return Start(SelfPath(), all);
}

ChildProcess ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                                 const std::optional<std::string>& argv0) {
  // argv0 lets the child see an argv[0] other than the path that is run.
  std::vector<std::string> strings{argv0.value_or(program)};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers point into strings, which stays alive until posix_spawn returns.
  for (auto& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // The path is used as given, with no PATH search, and the child inherits this process's
  // environment.
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + program);
  }
  return ChildProcess(pid);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_), exitCode_(other.exitCode_) {
  // A pid of -1 leaves the moved-from object owning nothing, so its destructor does nothing.
  other.pid_ = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    // Any child this object already owns is killed and reaped before it takes the other's.
    KillAndReap();
    pid_ = other.pid_;
    exitCode_ = other.exitCode_;
    other.pid_ = -1;
  }
  return *this;
}

ChildProcess::~ChildProcess() { KillAndReap(); }

void ChildProcess::KillAndReap() {
  // A set exitCode_ means waitpid has already collected the child, so it is not signalled again.
  if (pid_ > 0 && !exitCode_) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

// A normal exit(3) gives 3; death by SIGKILL (9) gives 128 + 9 = 137.
void ChildProcess::Reap(int status) { exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

bool ChildProcess::running() {
  if (exitCode_ || pid_ <= 0) return false;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs.
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    Reap(status);
    return false;
  }
  return true;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (running()) {
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return exitCode_;
}

void ChildProcess::Kill(int signal) {
  // The signal goes only to a child that has not been reaped.
  if (pid_ > 0 && !exitCode_) kill(pid_, signal);
}

}  // namespace kit
