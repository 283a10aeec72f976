// crash_watcher.exe on its own: taking the pipe, who it serves, how it ends.
#include <fcntl.h>
#include <linux/securebits.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "crash/crash_install.h"
#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "posix/unique_fd.h"
#include "report/crash/crash_pipe.h"
#include "report/crash/crash_server_control.h"
#include "report/crash/crash_server_launch.h"
#include "report/crash/crash_wire.h"
#include "windows.h"

namespace crash_test {
namespace {

using GAMELAUNCHER::CrashServerProcessId;
using GAMELAUNCHER::kCrashPipeName;
namespace wire = GAMELAUNCHER::crash_wire;

// Assumes that a socket path can be made for the pipe name.
GAMELAUNCHER::PipeSocketPath ThePipe() { return *GAMELAUNCHER::PipeSocketPathFor(kCrashPipeName); }

// Runs the watcher directly, with the pipe name and a dumps folder as its two arguments.
kit::ChildProcess StartWatcher(const kit::TempWorld& world) {
  return kit::ChildProcess::Start(DV_CRASH_WATCHER_PATH, {PipeNameText(), world.Path("dumps")});
}

// Ready as the launcher sees it: its window is there (it listens before it makes one), and it
// holds the pipe's lock.
bool Serves(kit::ChildProcess& watcher) {
  // WaitForInputIdle returns 0 once the window is there; it waits for at most ten seconds.
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, static_cast<DWORD>(watcher.pid()));
  if (!process) return false;
  bool idle = WaitForInputIdle(process, 10000) == 0;
  CloseHandle(process);
  // Serving also needs this watcher to be the one holding the pipe's lock.
  return idle && CrashServerProcessId(kCrashPipeName) == static_cast<std::uint32_t>(watcher.pid());
}

// Sends a registration on a connected socket; true when the server answers it.
bool Registers(int connection) {
  auto message = std::make_unique<wire::RegisterMessage>();
  message->header = wire::MakeHeader(wire::MessageType::Register);
  // The same entry count the launcher registers with.
  message->entryCount = GAMELAUNCHER::kCustomInfoCount;
  if (send(connection, message.get(), sizeof *message, MSG_NOSIGNAL) != sizeof *message) return false;
  pollfd readable{connection, POLLIN, 0};
  // Waits up to ten seconds for the answer.
  if (poll(&readable, 1, 10000) != 1) return false;
  wire::RegisteredMessage answer{};
  return recv(connection, &answer, sizeof answer, 0) == sizeof answer &&
         wire::IsMessage(answer.header, wire::MessageType::Registered);
}

class CrashWatcherTest : public testing::Test {
 protected:
  // Ends any watcher a test left, so the next test's watcher can take the pipe.
  ~CrashWatcherTest() override { GAMELAUNCHER::EndCrashServer(kCrashPipeName, std::chrono::seconds(5)); }
  kit::TempWorld world_;
};

TEST_F(CrashWatcherTest, TakesOverTheSocketOfAServerThatDied) {
  const GAMELAUNCHER::PipeSocketPath pipe = ThePipe();
  std::filesystem::create_directories(pipe.folder);
  {
    // Leaving the scope closes the socket, so the bound file stays behind with nobody listening on
    // it.
    posix::UniqueFd dead(socket(AF_UNIX, SOCK_SEQPACKET, 0));
    ASSERT_TRUE(GAMELAUNCHER::WithPipeAddress(pipe, [&](const sockaddr_un& address, socklen_t length) {
      return bind(dead.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0;
    }));
  }
  ASSERT_TRUE(std::filesystem::exists(pipe.Socket())) << "a socket nobody listens on";
  kit::ChildProcess watcher = StartWatcher(world_);
  ASSERT_TRUE(Serves(watcher));
  posix::UniqueFd connection = GAMELAUNCHER::ConnectToPipe(pipe);
  ASSERT_TRUE(connection);
  EXPECT_TRUE(Registers(connection.get()));
  struct stat folder {};
  ASSERT_EQ(stat(pipe.folder.c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u) << "only its user may reach the socket";
}

TEST_F(CrashWatcherTest, ASecondServerLeavesTheFirstServing) {
  kit::ChildProcess first = StartWatcher(world_);
  ASSERT_TRUE(Serves(first));
  // The second watcher finds the pipe held and is expected to exit with 3 at once.
  EXPECT_EQ(StartWatcher(world_).Wait(), 3);
  EXPECT_EQ(CrashServerProcessId(kCrashPipeName), static_cast<std::uint32_t>(first.pid()));
  posix::UniqueFd connection = GAMELAUNCHER::ConnectToPipe(ThePipe());
  ASSERT_TRUE(connection);
  EXPECT_TRUE(Registers(connection.get()));
}

TEST_F(CrashWatcherTest, EndingItReturnsOnlyOnceThePipeIsFree) {
  kit::ChildProcess old = StartWatcher(world_);
  ASSERT_TRUE(Serves(old));
  // Returns only when the server has ended, so the lock check right after it needs no wait.
  EXPECT_TRUE(GAMELAUNCHER::EndCrashServer(kCrashPipeName, std::chrono::seconds(5)));
  EXPECT_FALSE(CrashServerProcessId(kCrashPipeName)) << "its lock went with it";
  kit::ChildProcess next = StartWatcher(world_);
  EXPECT_TRUE(Serves(next)) << "a server started now takes the pipe";
}

TEST_F(CrashWatcherTest, ServesARootTooLongForASocketAddress) {
  // Two 60-character folder names push the socket path past sun_path's size, which the ASSERT
  // below confirms, yet the watcher must still be reachable.
  world_.SetEnv("DV_WIN32_ROOT", world_.Path(std::string(60, 'r') + "/" + std::string(60, 'o') + "/win32"));
  ASSERT_GE(ThePipe().Socket().size(), sizeof(sockaddr_un::sun_path));
  kit::ChildProcess watcher = StartWatcher(world_);
  ASSERT_TRUE(Serves(watcher));
  posix::UniqueFd connection = GAMELAUNCHER::ConnectToPipe(ThePipe());
  ASSERT_TRUE(connection);
  EXPECT_TRUE(Registers(connection.get()));
}

TEST_F(CrashWatcherTest, ClosingItsWindowEndsIt) {
  kit::ChildProcess watcher = StartWatcher(world_);
  ASSERT_TRUE(Serves(watcher));
  HWND window = nullptr;
  // Looks the window up by its class name.
  ASSERT_TRUE(kit::WaitUntil([&] { return (window = FindWindowW(L"CrashWatcherWindow", nullptr)) != nullptr; }));
  // Closing the window must end the watcher with status 0 and release the pipe's lock.
  ASSERT_TRUE(PostMessageW(window, WM_CLOSE, 0, 0));
  EXPECT_EQ(watcher.Wait(), 0);
  EXPECT_FALSE(CrashServerProcessId(kCrashPipeName));
}

TEST_F(CrashWatcherTest, LetsGoOfTheOutputItWasStartedWith) {
  // As a test runner reads a launcher's output: to its end, which the server must not hold off.
  int output[2];
  // Both ends are close-on-exec; dup2 below gives the watcher only descriptors 1 and 2 on the
  // write end.
  ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
  posix::UniqueFd reader(output[0]);
  const std::string dumps = world_.Path("dumps");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(output[1], 1);
    dup2(output[1], 2);
    execl(DV_CRASH_WATCHER_PATH, DV_CRASH_WATCHER_PATH, PipeNameText().c_str(), dumps.c_str(), nullptr);
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  // The parent drops its own write end, so the reader sees end of file once the watcher lets go of
  // its copies.
  close(output[1]);
  // Waits until the watcher holds the pipe, so it is running while its output is checked.
  EXPECT_TRUE(kit::WaitUntil([] { return CrashServerProcessId(kCrashPipeName) != 0; }));
  pollfd ended{reader.get(), POLLIN, 0};
  EXPECT_EQ(poll(&ended, 1, 10000), 1);
  char byte;
  // A read of 0 bytes is end of file: the running watcher no longer holds the output.
  EXPECT_EQ(read(reader.get(), &byte, 1), 0) << "the server still holds the output";
  GAMELAUNCHER::EndCrashServer(kCrashPipeName, std::chrono::seconds(5));
  int status = 0;
  // Ends the watcher and reaps it, so no zombie is left behind.
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
}

// Exit statuses of the forked peer, as read by the parent below.
constexpr int kPeerRefused = 0;
constexpr int kPeerServed = 1;
constexpr int kCannotBecomeOtherUser = 3;

TEST_F(CrashWatcherTest, RefusesAPeerOfAnotherUser) {
  kit::ChildProcess watcher = StartWatcher(world_);
  ASSERT_TRUE(Serves(watcher));
  // The address is made before the fork: the child only makes system calls.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = ThePipe().Socket();
  // The address is filled in by hand here, so the path must fit in sun_path.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  // Also built before the fork, so the child does not allocate.
  auto message = std::make_unique<wire::RegisterMessage>();
  message->header = wire::MakeHeader(wire::MessageType::Register);
  message->entryCount = GAMELAUNCHER::kCustomInfoCount;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Another user that keeps the capabilities that let it reach the private folder: only the
    // server's own check can turn it away.
    if (prctl(PR_SET_SECUREBITS, SECBIT_NO_SETUID_FIXUP, 0, 0, 0) != 0 || seteuid(65534) != 0) {
      // SECBIT_NO_SETUID_FIXUP keeps the capabilities through the seteuid to user 65534; if either
      // call fails, the test is skipped.
      _exit(kCannotBecomeOtherUser);
    }
    int connection = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    // A refused connection counts as refused too.
    if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) _exit(kPeerRefused);
    send(connection, message.get(), sizeof *message, MSG_NOSIGNAL);
    pollfd readable{connection, POLLIN, 0};
    wire::RegisteredMessage answer{};
    // Served only when a full answer arrives within ten seconds.
    bool answered = poll(&readable, 1, 10000) == 1 && recv(connection, &answer, sizeof answer, 0) == sizeof answer;
    _exit(answered ? kPeerServed : kPeerRefused);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotBecomeOtherUser) GTEST_SKIP() << "this process cannot act as another user";
  EXPECT_EQ(WEXITSTATUS(status), kPeerRefused);
  posix::UniqueFd ours = GAMELAUNCHER::ConnectToPipe(ThePipe());
  ASSERT_TRUE(ours);
  // The test's own user still connects and registers after the refusal.
  EXPECT_TRUE(Registers(ours.get())) << "and goes on serving its own user";
}

}  // namespace
}  // namespace crash_test
