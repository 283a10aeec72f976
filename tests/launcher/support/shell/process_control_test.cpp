#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "kit/child_process.h"
#include "kit/wait.h"
#include "support/shell/process_control.h"

namespace GAMELAUNCHER {
namespace {

KIT_CHILD_MODE(idle) {
  pause();
  return 0;
}

kit::ChildProcess StartNamed(const std::string& argv0) {
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  return kit::ChildProcess::Start(self, {"--kit-child=idle"}, argv0);
}

// A started process is listed under its argv[0] once it has run its program.
void WaitUntilListed(const wchar_t* name) {
  ASSERT_TRUE(kit::WaitUntil([&] { return FindProcessIdByName(name) != 0; })) << "never listed";
}

TEST(ProcessControl, FindByNameWithoutCase) {
  auto watcher = StartNamed("/some/folder/crash_watcher_lookup.exe");
  WaitUntilListed(L"crash_watcher_lookup.exe");
  EXPECT_EQ(FindProcessIdByName(L"crash_watcher_lookup.exe"), static_cast<std::uint32_t>(watcher.pid()));
  EXPECT_EQ(FindProcessIdByName(L"CRASH_WATCHER_LOOKUP.EXE"), static_cast<std::uint32_t>(watcher.pid()));
  EXPECT_EQ(FindProcessIdByName(L"crash_watcher_lookup"), 0u);  // no partial match
  EXPECT_EQ(FindProcessIdByName(L"rash_watcher_lookup.exe"), 0u);
  EXPECT_EQ(FindProcessIdByName(L"no_such_program.exe"), 0u);
  EXPECT_EQ(FindProcessIdByName(nullptr), 0u);
}

TEST(ProcessControl, KillByNameEndsOnlyTheFirst) {
  auto first = StartNamed("brwhost_kill_test.exe");
  WaitUntilListed(L"brwhost_kill_test.exe");
  auto second = StartNamed("brwhost_kill_test.exe");
  auto& listedFirst = first.pid() < second.pid() ? first : second;  // the snapshot lists by id
  auto& listedSecond = first.pid() < second.pid() ? second : first;
  EXPECT_TRUE(KillProcessByName(L"BRWHOST_kill_test.exe"));
  EXPECT_TRUE(listedFirst.Wait().has_value());
  EXPECT_TRUE(listedSecond.running());
  EXPECT_TRUE(KillProcessByName(L"brwhost_kill_test.exe"));
  EXPECT_TRUE(listedSecond.Wait().has_value());
  EXPECT_FALSE(KillProcessByName(L"brwhost_kill_test.exe"));  // none left
}

TEST(ProcessControl, KillById) {
  auto game = StartNamed("game.exe");
  EXPECT_TRUE(KillProcessById(static_cast<std::uint32_t>(game.pid())));
  EXPECT_TRUE(game.Wait().has_value());
  EXPECT_FALSE(KillProcessById(0));
  EXPECT_FALSE(KillProcessById(0x7FFFFFF0));  // no such process
}

constexpr int kCannotRunAsOtherUser = 3;

TEST(ProcessControl, KillByNameLeavesOtherUsersAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to start a process of another user";
  // A process of another user, named like ours: found by the lookup, never ended by name.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (setuid(65534) != 0) _exit(1);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    execl(self.c_str(), "other_user_process.exe", "--kit-child=idle", static_cast<char*>(nullptr));
    _exit(kCannotRunAsOtherUser);
  }
  int status = 0;
  bool childEnded = false;
  ASSERT_TRUE(kit::WaitUntil([&] {
    childEnded = waitpid(pid, &status, WNOHANG) == pid;
    return childEnded || FindProcessIdByName(L"other_user_process.exe") != 0;
  }));
  // A build folder that only its owner may enter (a fresh mktemp -d) keeps the other user out.
  if (childEnded && WIFEXITED(status) && WEXITSTATUS(status) == kCannotRunAsOtherUser) {
    GTEST_SKIP() << "the other user cannot run the test program from this folder";
  }
  ASSERT_FALSE(childEnded);
  EXPECT_FALSE(KillProcessByName(L"other_user_process.exe"));
  EXPECT_EQ(FindProcessIdByName(L"other_user_process.exe"), static_cast<std::uint32_t>(pid));
  EXPECT_TRUE(KillProcessById(static_cast<std::uint32_t>(pid)));  // by id it is the caller's choice
  waitpid(pid, &status, 0);
}

}  // namespace
}  // namespace GAMELAUNCHER
