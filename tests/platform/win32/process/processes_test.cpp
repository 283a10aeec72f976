/*
 * Tests the Win32 process calls by starting copies of this test binary in child modes. In one mode
 * the child waits for a file and then exits with a chosen code. In the other it writes its working
 * folder and arguments to a file. The helpers start a child through win32_impl::StartProcess and
 * register it in the handle table, so the tests can check exit codes, waiting, termination with
 * and without the terminate right, reaping of the host process, snapshot listings, and the Windows
 * error codes that bad input and failed starts produce.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "internal/kernel/handle_table.h"
#include "internal/process/executable_path.h"
#include "internal/process/process_object.h"
#include "internal/text/utf.h"
#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

// Upper bound for every WaitUntil poll below; a condition not met within it fails the check
// instead of blocking the run.
constexpr auto kLongWait = std::chrono::seconds(60);

// Runs until the file named by the first argument exists, then exits with the second argument.
KIT_CHILD_MODE(processes_exit_when_file) {
  // The result of the wait is not checked, so a child whose file never appears still exits after
  // two minutes. Tests pass a path that is never written to keep the child running while they
  // inspect or end it.
  kit::WaitUntil([&] { return std::filesystem::exists(args.at(0)); }, std::chrono::minutes(2));
  // Without a second argument the exit code is 0; with "7" it is 7. std::stoi throws on text that
  // is not a number.
  return args.size() > 1 ? std::stoi(args[1]) : 0;
}

// Writes its working folder and its arguments, one a line, to the file named first.
KIT_CHILD_MODE(processes_report) {
  // args.at throws when no path was given; the report file is opened before anything is written to
  // it.
  std::ofstream out(args.at(0));
  // The first line is the working folder as the child sees it, which the caller compares with the
  // folder it asked for.
  out << std::filesystem::current_path().string() << '\n';
  for (size_t i = 1; i < args.size(); ++i) out << args[i] << '\n';
  return 0;
}

// Children are started from this same binary, and the "--kit-child=" argument picks the mode they
// run.
std::string SelfPath() { return win32_impl::ExecutablePath(); }

// On success the new process object goes into the handle table and its HANDLE is returned. On
// failure nullptr comes back and AddHandle is never called, so the last error stays as
// StartProcess set it.
HANDLE Start(const std::vector<std::string>& arguments, const std::string& folder = "") {
  auto process = win32_impl::StartProcess(SelfPath(), arguments, folder);
  return process ? win32_impl::AddHandle(process) : nullptr;
}

// A failed query is recorded as a test failure along with the error, and the function then returns
// 0. STILL_ACTIVE comes back while the process runs.
DWORD ExitCodeOf(HANDLE process) {
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process, &code)) << GetLastError();
  return code;
}

// The handle must refer to a ProcessObject in the table, because the lookup's result is used
// directly.
DWORD PidOf(HANDLE process) { return win32_impl::FindHandleOf<win32_impl::ProcessObject>(process)->Id(); }

// A process counts as ended once its exit code is anything other than STILL_ACTIVE.
bool Ended(HANDLE process) { return ExitCodeOf(process) != STILL_ACTIVE; }

// Gone from /proc means reaped: a zombie would still be listed there.
bool Reaped(DWORD pid) { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }

// The name a new snapshot lists the process under; "" when it lists no such process.
std::wstring ListedName(DWORD pid) {
  // A fresh snapshot is taken on each call, so a polling caller sees processes that appeared since
  // its last try.
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  std::wstring name;
  // Walks every entry; if the pid appears more than once, the last match wins. No match leaves the
  // name empty.
  for (bool more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == pid) name = entry.szExeFile;
  }
  CloseHandle(snapshot);
  return name;
}

TEST(ProcessSnapshot, ListsAChildByTheNameItWasStartedAs) {
  kit::TempWorld world;
  // The third argument gives the child a program name other than this binary's file name. A
  // listing of "mqPatchr.exe" can therefore only come from how the child was started.
  auto child = kit::ChildProcess::Start(SelfPath(), {"--kit-child=processes_exit_when_file", world.Path("never")},
                                        world.Path("bin/mqPatchr.exe"));
  // Until its start has replaced the forked copy of this program, the child goes by this one's name.
  ASSERT_TRUE(kit::WaitUntil([&] { return ListedName(static_cast<DWORD>(child.pid())) == L"mqPatchr.exe"; }, kLongWait))
      << "the child is not listed by its name";
  // A second snapshot, taken once the name has been seen, checks the fields of the child's entry
  // and the order of the walk.
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  ASSERT_TRUE(Process32FirstW(snapshot, &entry));
  // The walk starts with the pid 0 entry, before any real process.
  EXPECT_EQ(entry.th32ProcessID, 0u);
  EXPECT_EQ(std::wstring(entry.szExeFile), L"[System Process]");
  bool found = false;
  while (Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID != static_cast<DWORD>(child.pid())) continue;
    found = true;
    EXPECT_EQ(std::wstring(entry.szExeFile), L"mqPatchr.exe");
    // The parent is this process, since this process started the child.
    EXPECT_EQ(entry.th32ParentProcessID, GetCurrentProcessId());
    EXPECT_GE(entry.cntThreads, 1u);
    // The walk leaves the caller's dwSize as it was set.
    EXPECT_EQ(entry.dwSize, sizeof entry);
  }
  // The loop ends only when Process32NextW fails, and that failure must carry ERROR_NO_MORE_FILES.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(found);
  // Starting over gives the first entry again.
  ASSERT_TRUE(Process32FirstW(snapshot, &entry));
  EXPECT_EQ(entry.th32ProcessID, 0u);
  EXPECT_TRUE(CloseHandle(snapshot));
}

TEST(Processes, RefuseBadInput) {
  PROCESSENTRY32W entry{};
  // A size four bytes short of the structure is refused with ERROR_BAD_LENGTH.
  entry.dwSize = sizeof entry - 4;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  EXPECT_FALSE(Process32FirstW(snapshot, &entry));
  EXPECT_EQ(GetLastError(), ERROR_BAD_LENGTH);
  CloseHandle(snapshot);
  entry.dwSize = sizeof entry;
  // A null snapshot handle is refused as an invalid handle.
  EXPECT_FALSE(Process32FirstW(nullptr, &entry));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(CreateToolhelp32Snapshot(0x8, 0), INVALID_HANDLE_VALUE);

  // Pid 0 cannot be opened.
  EXPECT_EQ(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The child has already exited and been waited on. Opening its pid must then fail the same way
  // as opening a pid that never existed.
  auto ended = kit::ChildProcess::StartMode("processes_report", {"/dev/null"});
  ASSERT_EQ(ended.Wait(), 0);
  EXPECT_EQ(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, static_cast<DWORD>(ended.pid())), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  DWORD code = 0;
  // A handle value that no call returned is refused with ERROR_INVALID_HANDLE.
  EXPECT_FALSE(GetExitCodeProcess(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(0x4321)), &code));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // The current-process pseudo-handle reports STILL_ACTIVE for this running process.
  EXPECT_TRUE(GetExitCodeProcess(GetCurrentProcess(), &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  // Win32 process ids are the host pids, which is why OpenProcess below can take child.pid()
  // directly.
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

TEST(Processes, TerminateAProcessWeDidNotStart) {
  kit::TempWorld world;
  // The kit starts this child, not StartProcess, so this process holds no handle to it until
  // OpenProcess.
  auto child = kit::ChildProcess::StartMode("processes_exit_when_file", {world.Path("never")});
  DWORD pid = static_cast<DWORD>(child.pid());

  HANDLE query = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  ASSERT_NE(query, nullptr);
  wchar_t path[MAX_PATH];
  // A null module gives the main executable's path, which is this same binary.
  ASSERT_GT(GetModuleFileNameExW(query, nullptr, path, MAX_PATH), 0u);
  EXPECT_EQ(std::wstring(path), win32_impl::FromUtf8(SelfPath()));
  wchar_t shortPath[4];
  // With room for four characters, the name is cut to three plus a terminator, and the count
  // leaves the terminator out.
  EXPECT_EQ(GetModuleFileNameExW(query, nullptr, shortPath, 4), 3u);
  EXPECT_EQ(std::wstring(shortPath), std::wstring(path).substr(0, 3));
  // The query handle lacks PROCESS_TERMINATE, so ending the process through it is refused and the
  // child keeps running.
  EXPECT_FALSE(TerminateProcess(query, 5));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(ExitCodeOf(query), STILL_ACTIVE);

  HANDLE terminate = OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  ASSERT_NE(terminate, nullptr);
  ASSERT_TRUE(TerminateProcess(terminate, 5));
  // The host side sees a kill by SIGKILL, which Wait reports as 128 + SIGKILL. The Win32 side
  // still reports the code 5 given to TerminateProcess.
  EXPECT_EQ(child.Wait(), 128 + SIGKILL);
  EXPECT_TRUE(kit::WaitUntil([&] { return Ended(query); }, kLongWait));
  EXPECT_EQ(ExitCodeOf(query), 5u);  // the code we ended it with
  // Terminating a process that has already ended fails with ERROR_ACCESS_DENIED.
  EXPECT_FALSE(TerminateProcess(terminate, 6));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(query);
  CloseHandle(terminate);
}

TEST(StartedProcesses, ExitCodeIsRealAndNoZombieStays) {
  kit::TempWorld world;
  // The child waits for "go" and then exits with 7.
  HANDLE process = Start({"--kit-child=processes_exit_when_file", world.Path("go"), "7"});
  ASSERT_NE(process, nullptr);
  DWORD pid = PidOf(process);
  // Another handle to the same child shares its exit code.
  HANDLE other = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(ExitCodeOf(process), STILL_ACTIVE);
  // A zero timeout polls without blocking; WAIT_TIMEOUT means the child is still running.
  EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_TIMEOUT);

  // Creating the file releases the child.
  world.WriteFile("go", "");
  EXPECT_EQ(WaitForSingleObject(process, 60000), WAIT_OBJECT_0);
  EXPECT_EQ(ExitCodeOf(process), 7u);
  // The host process must be reaped even though this test never waits on it at the host level; a
  // zombie would keep its /proc entry.
  EXPECT_TRUE(kit::WaitUntil([&] { return Reaped(pid); }, kLongWait));
  CloseHandle(process);
  // Closing the first handle does not lose the exit code for the second handle.
  EXPECT_EQ(ExitCodeOf(other), 7u);
  CloseHandle(other);
}

TEST(StartedProcesses, TerminateGivesItsCode) {
  kit::TempWorld world;
  HANDLE process = Start({"--kit-child=processes_exit_when_file", world.Path("never")});
  ASSERT_NE(process, nullptr);
  // The code given here is the one later reported, rather than the host's kill signal.
  ASSERT_TRUE(TerminateProcess(process, 42));
  EXPECT_TRUE(kit::WaitUntil([&] { return Ended(process); }, kLongWait));
  EXPECT_EQ(ExitCodeOf(process), 42u);
  // The process has already ended, so a second terminate is refused.
  EXPECT_FALSE(TerminateProcess(process, 1));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(process);
}

TEST(StartedProcesses, ClosingTheHandleOfARunningChildLeavesNoZombie) {
  kit::TempWorld world;
  HANDLE process = Start({"--kit-child=processes_exit_when_file", world.Path("go")});
  ASSERT_NE(process, nullptr);
  DWORD pid = PidOf(process);
  // The handle is closed while the child still runs. The child must still be reaped after it
  // exits, with no handle left to wait on it.
  CloseHandle(process);
  world.WriteFile("go", "");
  EXPECT_TRUE(kit::WaitUntil([&] { return Reaped(pid); }, kLongWait));
  // Once the process is reaped, its pid can no longer be opened.
  EXPECT_EQ(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid), nullptr);
}

TEST(StartedProcesses, GetArgumentsAndWorkingFolder) {
  kit::TempWorld world;
  // The folder name has a blank and a trailing slash. The report is compared with the canonical
  // path, so the slash does not matter.
  std::string folder = world.Path("work folder/");
  std::filesystem::create_directories(folder);
  std::string report = world.Path("report.txt");
  // An argument with a blank, an empty one, and one with embedded quotes must each arrive
  // unchanged as exactly one argument. The empty one shows up as an empty line.
  HANDLE process = Start({"--kit-child=processes_report", report, "two words", "", "\"quoted\""}, folder);
  ASSERT_NE(process, nullptr);
  ASSERT_EQ(WaitForSingleObject(process, 60000), WAIT_OBJECT_0);
  EXPECT_EQ(ExitCodeOf(process), 0u);
  CloseHandle(process);
  // Expected content: the folder line, then one line for each argument after the report path.
  EXPECT_EQ(kit::ReadFile(report), std::filesystem::canonical(folder).string() + "\ntwo words\n\n\"quoted\"\n");
}

TEST(StartedProcesses, FailuresAreWindowsCodes) {
  kit::TempWorld world;
  std::string text = world.WriteFile("notes.txt", "just text\n");
  // This file is made executable, but its bytes are no program. The failure must therefore come
  // from its format and not from permissions.
  std::string garbage = world.WriteFile("garbage.exe", "\x01\x02\x03 not a program");
  chmod(garbage.c_str(), 0700);
  struct Case {
    std::string program;
    std::string folder;
    DWORD error;
  } cases[] = {
      {world.Path("missing.exe"), "", ERROR_FILE_NOT_FOUND},
      {SelfPath(), world.Path("no such folder"), ERROR_DIRECTORY},
      {text, "", ERROR_ACCESS_DENIED},
      {world.root(), "", ERROR_ACCESS_DENIED},
      {garbage, "", ERROR_BAD_EXE_FORMAT},
  };
  for (const auto& c : cases) {
    // The last error is cleared first, so the expected code must come from this start and not from
    // an earlier call.
    SetLastError(0);
    EXPECT_EQ(win32_impl::StartProcess(c.program, {}, c.folder), nullptr) << c.program;
    EXPECT_EQ(GetLastError(), c.error) << c.program;
  }
}

}  // namespace
