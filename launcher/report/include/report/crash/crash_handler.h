// The in-process crash handler, in place of a Breakpad ExceptionHandler.
//
// It catches SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, and std::terminate (whose handler ends
// in abort). On a crash it sends the crashing thread, the signal, the fault address and the
// registers to the crash server it registered with, waits a bounded time for the server's answer,
// calls the minidump callback with the dump folder, the dump id and whether the dump was written,
// then gives the signal back its default action and raises it again: the process ends by that
// signal as it would have without a handler, whatever the callback returns.
//
// Thread rules:
// - The handler is process-wide, installed once and never removed.
// - Install and Register may be called from any thread; Register calls are serialised.
// - The crash path runs in the signal handler: it allocates nothing, takes no lock and makes only
//   async-signal-safe calls, on buffers built beforehand. The callback runs there too and must
//   keep to the same rules. A crash of a second thread while one is handled waits (bounded) for
//   the first to end the process; a crash inside the handler takes the default action at once.
// - The handler runs on the crashing thread's alternate signal stack when it has one (see
//   InstallAlternateSignalStack), so that thread's stack overflows are caught too.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "report/crash/custom_info_entry.h"

namespace GAMELAUNCHER {

// What the callback learns of the crash.
struct CrashContext {
  std::uint32_t threadId;
  int signal;
  int code;  // siginfo's si_code
  std::uint64_t faultAddress;
  bool fromTerminate;  // std::terminate led to the signal (an uncaught exception, say)
};

// The minidump callback: the handler's dump folder, the id the server gave the dump (empty when
// none was written), the context given at install, the crash, an assertion record (always null
// here: invalid-parameter and pure-call reports end in std::terminate), and whether the dump was
// written.
using MinidumpCallback = bool (*)(const wchar_t* dumpFolder, const wchar_t* dumpId, void* context,
                                  const CrashContext* exception, const void* assertion, bool succeeded);

struct CrashHandlerSettings {
  std::wstring dumpFolder;
  MinidumpCallback callback = nullptr;
  void* context = nullptr;
  // The longest wait for the server's answer to a crash, while it writes the dump.
  std::chrono::milliseconds dumpWait{10000};
};

class CrashHandler {
 public:
  // Installs the handler with these settings on the first call; later calls return it unchanged.
  static CrashHandler& Install(const CrashHandlerSettings& settings);

  // Connects to the server of the pipe, lets it read this process's memory (PR_SET_PTRACER where
  // the kernel restricts that) and registers the entries, waiting at most `wait` for its answer.
  // The new connection replaces the earlier one. False when no server of our user answered: the
  // handler then has no server, and a crash calls the callback without a dump.
  bool Register(const std::wstring& pipeName, const CustomInfoEntries& entries, std::chrono::milliseconds wait);

 private:
  CrashHandler() = default;
};

// Gives the calling thread an alternate signal stack for the handler, unless it has one of at
// least that size already. The stack is kept for the life of the process.
void InstallAlternateSignalStack();

}  // namespace GAMELAUNCHER
