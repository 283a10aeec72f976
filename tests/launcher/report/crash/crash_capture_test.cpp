// Crashes of a real launcher child with the real crash_watcher.exe beside it.
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "crash/case_name.h"
#include "crash/crash_install.h"
#include "crash/dump_reader.h"
#include "kit/wait.h"
#include "posix/unique_fd.h"
#include "report/crash/crash_pipe.h"
#include "report/crash/crash_server_control.h"
#include "report/crash/crash_server_launch.h"
#include "report/crash/crash_wire.h"

namespace crash_test {
namespace {

using GAMELAUNCHER::CrashServerProcessId;
using GAMELAUNCHER::kCrashPipeName;
namespace wire = GAMELAUNCHER::crash_wire;

#if defined(__x86_64__)
// A leaf function keeps its locals below the stack pointer, without moving it.
constexpr std::uint64_t kRedZone = 128;
#else
// Elsewhere nothing below the stack pointer is captured, so the expected stack start equals the
// stack pointer.
constexpr std::uint64_t kRedZone = 0;
#endif

// Reads the whole file and parses it; the result is empty when ParseDump returns no dump.
std::optional<Dump> ReadDump(const std::string& path) { return ParseDump(kit::ReadFile(path)); }

// Checks the dump's named entries against the texts ChildParams passes, in order and by count,
// with the product and version entries first. The base record keeps only the first 1022 units: the
// surrogate pair and the closing quote and brace after it are all absent.
void ExpectTheEightEntries(const Dump& dump, const std::string& exeDir) {
  std::u16string baseRecord = u"{\"event\":81002,\"note\":\"";
  baseRecord.resize(1022, u'x');  // the pair that would pass unit 1023 is left out whole
  // Each byte is widened to one unit, so this matches only while the install path is ASCII.
  const std::u16string log = std::u16string(exeDir.begin(), exeDir.end()) + u"log/main_20240501120000_log.txt";
  const std::vector<std::pair<std::u16string, std::u16string>> expected = {
      {u"prod", u"CrashQlKit"},
      {u"ver", u"1.0"},
      {u"dumpUrl", u"https://dump.example.test/upload?game=7"},
      {u"logFilePath", log},
      {u"baseLogFile", baseRecord},
      {u"collectUrl", u"https://collect.example.test/c"},
      {u"microUpUrl", u"https://micro.example.test/m"},
      {u"otherData", u"|7|"},
  };
  // An ASSERT rather than an EXPECT, so the loop below never indexes past a shorter list of
  // entries.
  ASSERT_EQ(dump.entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(dump.entries[i].name, expected[i].first) << "entry " << i;
    EXPECT_EQ(dump.entries[i].value, expected[i].second) << "entry " << i;
  }
}

// One way the child crashes, together with what the callback and the dump must show for it.
struct CrashCase {
  const char* name;
  // Passed to the child as its crash= option.
  const char* crash;
  // The signal expected to end the child, and to appear in both the callback's report and the
  // dump.
  int signal;
  // When set, the callback's "terminate" is "1" and the dump's cause is 1; otherwise both are 0.
  bool fromTerminate;
  bool overflowsTheStack;  // the stack pointer ran past its stack's end
  bool onAnotherThread;    // while the main thread waits for it

  // Makes gtest print a case by its name instead of its raw bytes.
  friend void PrintTo(const CrashCase& tested, std::ostream* out) { *out << tested.name; }
};

// Abort and UncaughtException both end with SIGABRT; only fromTerminate tells them apart.
const CrashCase kCrashCases[] = {
    {"NullWrite", "null_write", SIGSEGV, false, false, false},
    {"NullWriteOnAnotherThread", "null_write_on_a_thread", SIGSEGV, false, false, true},
    {"Abort", "abort", SIGABRT, false, false, false},
    {"UncaughtException", "uncaught_exception", SIGABRT, true, false, false},
    {"StackOverflowOnTheAlternateStack", "stack_overflow", SIGSEGV, false, true, false},
};

class CrashCaptureTest : public testing::TestWithParam<CrashCase> {};

TEST_P(CrashCaptureTest, TheDumpIsWrittenTheCallbackRunsAndTheSignalEndsTheChild) {
  const CrashCase& crash = GetParam();
  CrashInstall install;
  const std::string marker = install.world().Path("marker");
  // The child's minidump callback writes its key=value report to the marker file, and ReadMarker
  // reads it back.
  kit::ChildProcess child = install.StartLauncher({std::string("crash=") + crash.crash, "marker=" + marker});
  // A child ended by a signal is expected to report 128 plus the signal's number, for example 139
  // for SIGSEGV (11).
  EXPECT_EQ(child.Wait(), 128 + crash.signal);

  std::map<std::string, std::string> callback = ReadMarker(marker);
  // Stops here when nothing was written, because every later check needs the id that the callback
  // reports.
  ASSERT_EQ(callback["succeeded"], "1") << "the callback ran and the dump was written";
  EXPECT_EQ(callback["folder"], install.handlerDumpFolder());
  EXPECT_EQ(callback["signal"], std::to_string(crash.signal));
  EXPECT_EQ(callback["terminate"], crash.fromTerminate ? "1" : "0");
  // Exactly one file, named after the callback's id: no second dump and no partial file is left
  // beside it.
  EXPECT_EQ(CrashInstall::FilesIn(install.handlerDumpFolder()), std::vector<std::string>{callback["id"] + ".dmp"});

  std::optional<Dump> dump = ReadDump(install.handlerDumpFolder() + "/" + callback["id"] + ".dmp");
  ASSERT_TRUE(dump) << "a whole dump in the documented format";
  ASSERT_TRUE(dump->crash);
  EXPECT_EQ(dump->crash->processId, static_cast<std::uint32_t>(child.pid()));
  // On Linux the main thread's id equals the process id, so the crashing thread's id differs from
  // it exactly in the other-thread case.
  EXPECT_EQ(dump->crash->threadId == static_cast<std::uint32_t>(child.pid()), !crash.onAnotherThread)
      << "the main thread's id is the process id";
  EXPECT_EQ(dump->crash->signal, crash.signal);
  EXPECT_EQ(dump->crash->cause, crash.fromTerminate ? 1u : 0u);
  EXPECT_EQ(dump->crash->flags, 0u) << "the stacks could be read";
  // Checked before front() is taken.
  ASSERT_FALSE(dump->threads.empty());
  const DumpThread& crashing = dump->threads.front();
  EXPECT_EQ(crashing.threadId, dump->crash->threadId);
  // Bit 1 marks the crashing thread, and that thread must be the first in the list.
  EXPECT_EQ(crashing.flags & 1u, 1u) << "the crashing thread comes first";
  EXPECT_FALSE(crashing.stack.empty());
  if (crash.overflowsTheStack) {
    // Read from where the stack's mapping begins, at or just above the stack pointer (at it when
    // the push or call that faulted found the pointer at the mapping's first byte).
    EXPECT_GE(crashing.stackAddress, crashing.stackPointer);
    // The gap stays under 64 KiB; for example, a pointer 16 bytes below the mapping's start gives
    // a gap of 16.
    EXPECT_LT(crashing.stackAddress - crashing.stackPointer, 64u * 1024);
  } else {
    // Otherwise the capture starts kRedZone bytes below the pointer, so a leaf frame's locals are
    // included: with rsp at 0x7ffc1000 it starts at 0x7ffc0f80.
    EXPECT_EQ(crashing.stackAddress, crashing.stackPointer - kRedZone);
    // kStackMarker sits in the crashing functions' frames, so finding it shows the captured bytes
    // are that stack.
    EXPECT_NE(crashing.stack.find(kStackMarker), std::string::npos) << "the crashing frame's bytes are in the dump";
  }
#if defined(__x86_64__)
  // The saved register block must agree with the crashing thread's record.
  EXPECT_EQ(dump->registers["rsp"], crashing.stackPointer);
  EXPECT_EQ(dump->registers["rip"], crashing.instructionPointer);
#elif defined(__aarch64__)
  EXPECT_EQ(dump->registers["sp"], crashing.stackPointer);
  EXPECT_EQ(dump->registers["pc"], crashing.instructionPointer);
#endif
  // The main thread, the one whose id is the process id, is waiting for the crashing thread and
  // must be captured too.
  if (crash.onAnotherThread) {
    auto waiting = std::find_if(dump->threads.begin(), dump->threads.end(), [&](const DumpThread& thread) {
      return thread.threadId == static_cast<std::uint32_t>(child.pid());
    });
    ASSERT_NE(waiting, dump->threads.end()) << "every thread is in the dump";
    // Exactly 2: the known-pointer bit without the crashing-thread bit.
    EXPECT_EQ(waiting->flags, 2u) << "a waiting thread's stack pointer is known";
    EXPECT_EQ(waiting->stackAddress, waiting->stackPointer - kRedZone);
    EXPECT_FALSE(waiting->stack.empty());
  }
  // The placed program must be among the mappings, with a permissions string that holds 'x'.
  EXPECT_TRUE(std::any_of(dump->modules.begin(), dump->modules.end(), [&](const DumpModule& module) {
    return module.path == install.exeDir() + "dvLauncher" && module.permissions.find('x') != std::string::npos;
  })) << "the program's code is among the modules";
  ExpectTheEightEntries(*dump, install.exeDir());
}

// CaseName names each instance after its case, for example .../NullWrite.
INSTANTIATE_TEST_SUITE_P(Crashes, CrashCaptureTest, testing::ValuesIn(kCrashCases), crash_test::CaseName());

// Two launchers run in turn in one install; each one's set-up finds the server the earlier one
// left.
TEST(CrashCapture, ALauncherStartedLaterRestartsTheServerAndItsCrashIsCapturedToo) {
  CrashInstall install;
  const std::string firstMarker = install.world().Path("first");
  const std::string secondMarker = install.world().Path("second");
  EXPECT_EQ(install.StartLauncher({"crash=abort", "marker=" + firstMarker}).Wait(), 128 + SIGABRT);
  // The server is found by the process that holds the pipe's lock.
  std::optional<std::uint32_t> firstServer = CrashServerProcessId(kCrashPipeName);
  ASSERT_TRUE(firstServer) << "the server outlives the launcher that started it";

  EXPECT_EQ(install.StartLauncher({"crash=null_write", "marker=" + secondMarker}).Wait(), 128 + SIGSEGV);
  std::optional<std::uint32_t> secondServer = CrashServerProcessId(kCrashPipeName);
  ASSERT_TRUE(secondServer);
  EXPECT_NE(*secondServer, *firstServer) << "the second set-up ended the old server and started a new one";
  std::map<std::string, std::string> second = ReadMarker(secondMarker);
  ASSERT_EQ(second["succeeded"], "1");
  // Both dumps share the handler's folder. Both lists are sorted because directory order is
  // unspecified.
  std::vector<std::string> dumps = CrashInstall::FilesIn(install.handlerDumpFolder());
  std::sort(dumps.begin(), dumps.end());
  std::vector<std::string> expected{ReadMarker(firstMarker)["id"] + ".dmp", second["id"] + ".dmp"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dumps, expected);
}

// setups=2 makes the child run its set-up twice before crashing.
TEST(CrashCapture, ASecondSetUpInOneProcessRegistersWithTheNewServer) {
  CrashInstall install;
  const std::string marker = install.world().Path("marker");
  EXPECT_EQ(install.StartLauncher({"setups=2", "crash=abort", "marker=" + marker}).Wait(), 128 + SIGABRT);
  std::map<std::string, std::string> callback = ReadMarker(marker);
  ASSERT_EQ(callback["succeeded"], "1") << "the server of the first set-up is gone: only the new one could write it";
  std::optional<Dump> dump = ReadDump(install.handlerDumpFolder() + "/" + callback["id"] + ".dmp");
  ASSERT_TRUE(dump);
  ExpectTheEightEntries(*dump, install.exeDir());
}

// WithServer::None places no crash_watcher.exe, so the set-up has no server to start.
TEST(CrashCapture, WithoutAServerTheCallbackStillRunsAndTheSignalStillEndsTheChild) {
  CrashInstall install("games/Game", WithServer::None);
  const std::string marker = install.world().Path("marker");
  EXPECT_EQ(install.StartLauncher({"crash=null_write", "marker=" + marker}).Wait(), 128 + SIGSEGV);
  std::map<std::string, std::string> callback = ReadMarker(marker);
  // The callback still runs, but reports no dump and an empty id.
  EXPECT_EQ(callback["succeeded"], "0");
  EXPECT_EQ(callback["id"], "");
  EXPECT_EQ(callback["signal"], std::to_string(SIGSEGV));
}

// A server that takes registrations and never answers a crash.
class SilentServer {
 public:
  // Binds and listens on the socket of the real pipe name, then polls on its own thread; it must
  // exist before the child starts, so the child registers with it.
  SilentServer() {
    std::optional<GAMELAUNCHER::PipeSocketPath> path = GAMELAUNCHER::PipeSocketPathFor(kCrashPipeName);
    std::filesystem::create_directories(path->folder);
    listener_.reset(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    GAMELAUNCHER::WithPipeAddress(*path, [&](const sockaddr_un& address, socklen_t length) {
      return bind(listener_.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0;
    });
    // The backlog is 4 pending connections.
    listen(listener_.get(), 4);
    thread_ = std::thread([this] { Run(); });
  }
  // Writing the eventfd wakes the poll in Run, which returns, so the join can finish before the
  // descriptors close.
  ~SilentServer() {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(stop_.get(), &one, sizeof one);
    thread_.join();
  }
  bool crashReceived() const { return crashReceived_; }

 private:
  // Runs until the stop event. Each message is told apart only by its received size: a
  // registration gets a Registered answer, and a crash message only sets the flag. SOCK_SEQPACKET
  // keeps message boundaries, so one recv reads one message.
  void Run() {
    std::vector<posix::UniqueFd> clients;
    while (true) {
      // Rebuilt on every pass because the client list grows: index 0 is the stop event, index 1
      // the listener, and clients start at index 2.
      std::vector<pollfd> watched{{stop_.get(), POLLIN, 0}, {listener_.get(), POLLIN, 0}};
      for (const posix::UniqueFd& client : clients) watched.push_back({client.get(), POLLIN, 0});
      // A poll error or the stop event ends the loop.
      if (poll(watched.data(), watched.size(), -1) <= 0 || watched[0].revents) return;
      // The new connection is watched from the next pass on.
      if (watched[1].revents) clients.emplace_back(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
      for (std::size_t i = 2; i < watched.size(); ++i) {
        if (!watched[i].revents) continue;
        auto message = std::make_unique<wire::RegisterMessage>();
        ssize_t size = recv(watched[i].fd, message.get(), sizeof *message, MSG_DONTWAIT);
        if (size == sizeof(wire::RegisterMessage)) {
          // The header is followed by two fields that are both zero.
          wire::RegisteredMessage answer{wire::MakeHeader(wire::MessageType::Registered), 0, 0};
          send(watched[i].fd, &answer, sizeof answer, MSG_NOSIGNAL);
        } else if (size == sizeof(wire::CrashMessage)) {
          crashReceived_ = true;  // and no answer
        }
      }
    }
  }

  posix::UniqueFd listener_;
  // Written by the destructor to wake Run.
  posix::UniqueFd stop_{eventfd(0, EFD_CLOEXEC)};
  // Atomic, because Run writes it while the test thread polls crashReceived().
  std::atomic<bool> crashReceived_{false};
  std::thread thread_;
};

// dump_wait_ms=300 bounds how long the child waits for the server's answer before its signal ends
// it.
TEST(CrashCapture, TheWaitForAServerThatNeverAnswersACrashIsBounded) {
  CrashInstall install("games/Game", WithServer::None);
  SilentServer server;
  const std::string marker = install.world().Path("marker");
  kit::ChildProcess child = install.StartLauncher({"crash=abort", "dump_wait_ms=300", "marker=" + marker});
  EXPECT_EQ(child.Wait(), 128 + SIGABRT);
  // The crash waits in the socket past the child's end until the server's thread reads it.
  EXPECT_TRUE(kit::WaitUntil([&] { return server.crashReceived(); }));
  // With no answer, the callback reports that no dump was written.
  EXPECT_EQ(ReadMarker(marker)["succeeded"], "0");
}

TEST(CrashCapture, TheWaitForTheServersWindowIsBounded) {
  CrashInstall install("games/Game", WithServer::None);
  // A crash_watcher.exe that never opens a window.
  const std::string pidFile = install.world().Path("sleeper.pid");
  // Overwrites the watcher's name with a shell script, so the launcher starts a process that never
  // makes a window.
  const std::string program = install.exeDir() + "crash_watcher.exe";
  // Written aside and renamed in, so the file is never seen without its number.
  std::ofstream(program) << "#!/bin/sh\necho $$ > '" << pidFile << ".part'\n/bin/mv '" << pidFile << ".part' '"
                         << pidFile << "'\nexec sleep 60\n";
  // 0755: executable for everyone, writable only by its owner.
  chmod(program.c_str(), 0755);
  // No crash option: the child only sets up, bounded by ready_wait_ms=300.
  kit::ChildProcess child = install.StartLauncher({"ready_wait_ms=300"});
  EXPECT_EQ(child.Wait(), 0) << "the set-up went on without the window";
  // exec gives sleep the shell's process id, the one in the file, so this kill ends the sleeper,
  // which would otherwise outlive the test by a minute.
  ASSERT_TRUE(kit::WaitForFile(pidFile));
  kill(std::stoi(kit::ReadFile(pidFile)), SIGKILL);
}

}  // namespace
}  // namespace crash_test
