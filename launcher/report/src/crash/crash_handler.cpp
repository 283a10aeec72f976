#include "report/crash/crash_handler.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>

#include "crash/crash_registers.h"
#include "posix/unique_fd.h"
#include "report/crash/crash_pipe.h"
#include "report/crash/crash_wire.h"

namespace GAMELAUNCHER {
namespace {

using crash_wire::MessageType;

constexpr int kCaughtSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kAlternateStackSize = 64 * 1024;
// How much longer than the dump wait a second crashing thread gives the first.
constexpr int kSecondCrashGraceMs = 1000;

// Everything the crash path touches, set up before the signal handlers are installed. Trivially
// destructible, so it outlives every static destructor: a crash during exit is still reported.
struct CrashState {
  std::atomic<int> connection{-1};
  std::atomic<pid_t> handlingThread{0};
  std::atomic<bool> terminating{false};
  const std::wstring* dumpFolder = nullptr;
  MinidumpCallback callback = nullptr;
  void* context = nullptr;
  int dumpWaitMs = 0;
  crash_wire::CrashMessage message{};
  crash_wire::DumpDoneMessage answer{};
  wchar_t dumpId[crash_wire::kDumpIdSize] = {};
};

CrashState crashState;
std::terminate_handler previousTerminate = nullptr;

pid_t CurrentThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

std::int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Waits until fd is readable or the time is up; false on time-out or error.
bool WaitReadable(int fd, int waitMs) {
  const std::int64_t deadline = MonotonicMs() + waitMs;
  while (true) {
    std::int64_t left = deadline - MonotonicMs();
    if (left <= 0) return false;
    pollfd readable{fd, POLLIN, 0};
    int ready = poll(&readable, 1, static_cast<int>(left));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// Sends the crash and waits for the server's answer. Async-signal-safe.
bool ReportCrash(int signo, const siginfo_t* info, const void* signalContext) {
  int connection = crashState.connection.load();
  if (connection < 0) return false;
  crash_wire::CrashMessage& message = crashState.message;
  message.header = crash_wire::MakeHeader(MessageType::Crash);
  message.threadId = static_cast<std::uint32_t>(CurrentThreadId());
  message.signal = signo;
  message.code = info ? info->si_code : 0;
  message.cause = static_cast<std::uint32_t>(crashState.terminating.load() ? crash_wire::CrashCause::Terminate
                                                                           : crash_wire::CrashCause::Signal);
  message.faultAddress = info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
  CopyRegisters(signalContext, message);
  if (send(connection, &message, sizeof message, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof message)) return false;
  if (!WaitReadable(connection, crashState.dumpWaitMs)) return false;
  crash_wire::DumpDoneMessage& answer = crashState.answer;
  if (recv(connection, &answer, sizeof answer, 0) != static_cast<ssize_t>(sizeof answer) ||
      !crash_wire::IsMessage(answer.header, MessageType::DumpDone) || answer.written != 1) {
    return false;
  }
  for (std::size_t i = 0; i + 1 < crash_wire::kDumpIdSize && answer.dumpId[i]; ++i) {
    crashState.dumpId[i] = static_cast<wchar_t>(static_cast<unsigned char>(answer.dumpId[i]));
  }
  return true;
}

// The signal's default action, taken when the handler returns: the signal is blocked while it
// runs, so the one raised here waits until then.
void TakeDefaultAction(int signo) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signo, &action, nullptr);
  syscall(SYS_tgkill, getpid(), CurrentThreadId(), signo);
}

void HandleCrash(int signo, siginfo_t* info, void* signalContext) {
  const int savedErrno = errno;
  pid_t self = CurrentThreadId();
  pid_t first = 0;
  if (!crashState.handlingThread.compare_exchange_strong(first, self)) {
    // Another thread's crash is being reported and will end the process; a crash in the handler
    // itself gives up at once.
    if (first != self) poll(nullptr, 0, crashState.dumpWaitMs + kSecondCrashGraceMs);
    TakeDefaultAction(signo);
    errno = savedErrno;
    return;
  }
  bool written = ReportCrash(signo, info, signalContext);
  if (crashState.callback) {
    CrashContext crash{static_cast<std::uint32_t>(self), signo, info ? info->si_code : 0,
                       info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0, crashState.terminating.load()};
    crashState.callback(crashState.dumpFolder->c_str(), crashState.dumpId, crashState.context, &crash, nullptr,
                        written);
  }
  TakeDefaultAction(signo);
  errno = savedErrno;
}

[[noreturn]] void HandleTerminate() {
  crashState.terminating.store(true);
  if (previousTerminate) previousTerminate();  // says what was thrown, then aborts
  std::abort();
}

void InstallOnce(const CrashHandlerSettings& settings) {
  crashState.dumpFolder = new std::wstring(settings.dumpFolder);  // kept for the life of the process
  crashState.callback = settings.callback;
  crashState.context = settings.context;
  crashState.dumpWaitMs = static_cast<int>(settings.dumpWait.count());
  previousTerminate = std::set_terminate(HandleTerminate);
  struct sigaction action {};
  action.sa_sigaction = HandleCrash;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signo : kCaughtSignals) sigaddset(&action.sa_mask, signo);
  for (int signo : kCaughtSignals) sigaction(signo, &action, nullptr);
}

// Lets the server read our memory where the kernel allows only ancestors by default (Yama's
// ptrace_scope 1). Elsewhere the call fails with EINVAL and nothing is needed.
void AllowServerToReadMemory(int connection) {
  ucred server{};
  socklen_t size = sizeof server;
  if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &server, &size) == 0) {
    prctl(PR_SET_PTRACER, static_cast<unsigned long>(server.pid), 0, 0, 0);
  }
}

bool SendRegistration(int connection, const CustomInfoEntries& entries, std::chrono::milliseconds wait) {
  auto message = std::make_unique<crash_wire::RegisterMessage>();
  message->header = crash_wire::MakeHeader(MessageType::Register);
  message->entryCount = kCustomInfoCount;
  for (std::size_t i = 0; i < kCustomInfoCount; ++i) message->entries[i] = entries[i];
  if (send(connection, message.get(), sizeof *message, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof *message)) {
    return false;
  }
  if (!WaitReadable(connection, static_cast<int>(wait.count()))) return false;
  crash_wire::RegisteredMessage answer{};
  return recv(connection, &answer, sizeof answer, 0) == static_cast<ssize_t>(sizeof answer) &&
         crash_wire::IsMessage(answer.header, MessageType::Registered);
}

}  // namespace

CrashHandler& CrashHandler::Install(const CrashHandlerSettings& settings) {
  static CrashHandler handler;
  static std::once_flag installed;
  std::call_once(installed, [&] { InstallOnce(settings); });
  return handler;
}

bool CrashHandler::Register(const std::wstring& pipeName, const CustomInfoEntries& entries,
                            std::chrono::milliseconds wait) {
  static std::mutex registering;
  // Never closed: a crash while static objects are destroyed still reaches the server.
  static posix::UniqueFd* current = new posix::UniqueFd;
  std::lock_guard<std::mutex> guard(registering);
  std::optional<PipeSocketPath> path = PipeSocketPathFor(pipeName);
  posix::UniqueFd connection = path ? ConnectToPipe(*path) : posix::UniqueFd();
  if (connection) AllowServerToReadMemory(connection.get());
  bool registered = connection && SendRegistration(connection.get(), entries, wait);
  if (!registered) connection.reset();
  // The crash path moves to the new connection before the old one is closed.
  crashState.connection.store(connection.get());
  *current = std::move(connection);
  return registered;
}

void InstallAlternateSignalStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) &&
      current.ss_size >= kAlternateStackSize) {
    return;
  }
  void* memory =
      mmap(nullptr, kAlternateStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (memory == MAP_FAILED) return;
  stack_t stack{};
  stack.ss_sp = memory;
  stack.ss_size = kAlternateStackSize;
  if (sigaltstack(&stack, nullptr) != 0) munmap(memory, kAlternateStackSize);
}

}  // namespace GAMELAUNCHER
