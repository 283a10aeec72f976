/*
 * Checks ShellExecuteW, ShellExecuteExW and WaitForInputIdle by starting the test executable again
 * in child modes. These modes report their arguments and working folder, create a window on cue,
 * or exit at once. URLs, documents and folders go to a handler program named by
 * DV_WIN32_URL_HANDLER or, when that is unset, to xdg-open found on PATH. The shell script from
 * WriteHandler records the argument count and first argument, so a test sees exactly what was
 * handed over. The Failures table pairs each bad request with its legacy result code and the error
 * GetLastError reports.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "internal/process/executable_path.h"
#include "kit/child_process.h"
#include "kit/plain_window.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "wide_text.h"
#include "windows.h"

namespace {

// Writes its arguments, one per line, and its folder to the file named first; exits with 7.
KIT_CHILD_MODE(shell_report) {
  std::ofstream out(args.at(0));
  char folder[4096] = {};
  // The first line is the working folder, so tests can check that lpDirectory took effect.
  out << (getcwd(folder, sizeof folder) ? folder : "?") << "\n";
  // Arguments start at index 1 because index 0 names the report file.
  for (size_t i = 1; i < args.size(); ++i) out << args[i] << "\n";
  return 7;
}

// Creates a message-only window once the file named first exists, then waits for the second.
KIT_CHILD_MODE(late_window) {
  // The separate return codes 2, 4 and 5 show which step failed.
  if (!kit::WaitForFile(args.at(0), std::chrono::seconds(20))) return 2;
  // A message-only window is enough for the process to count as having a window.
  if (!kit::CreatePlainWindow(0, 0, 0, 1, 1, HWND_MESSAGE)) return 4;
  return kit::WaitForFile(args.at(1), std::chrono::seconds(20)) ? 0 : 5;
}

KIT_CHILD_MODE(no_window) { return 0; }

DWORD WaitForExit(HANDLE process) {
  // Waits up to 20 seconds; on timeout the failure is recorded and the exit code is read anyway.
  EXPECT_EQ(WaitForSingleObject(process, 20000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  return code;
}

std::string Folder(kit::TempWorld& world, const std::string& relative) {
  std::string path = world.root() + "/" + relative;
  // The result of mkdir is ignored, so an existing folder is simply reused.
  mkdir(path.c_str(), 0755);
  return path;
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A handler that records how many arguments it got and the first one.
std::string WriteHandler(kit::TempWorld& world, const std::string& name = "handler.sh") {
  // The script writes a .part file and renames it, so a test polling for handled.txt never reads
  // half a file. The content is $#, a newline, then $1 with no trailing newline.
  std::string path = world.WriteFile("tools/" + name,
                                     "#!/bin/sh\n"
                                     "printf '%s\\n' \"$#\" > \"$HANDLER_OUT.part\"\n"
                                     "printf '%s' \"$1\" >> \"$HANDLER_OUT.part\"\n"
                                     "/bin/mv \"$HANDLER_OUT.part\" \"$HANDLER_OUT\"\n");
  chmod(path.c_str(), 0755);
  world.SetEnv("HANDLER_OUT", world.Path("handled.txt"));
  return path;
}

TEST(ShellExecute, StartsAProgramWithParametersInItsFolder) {
  kit::TempWorld world;
  std::string folder = Folder(world, "work place");
  std::string report = world.Path("report.txt");
  std::wstring parameters =
      L"--kit-child=shell_report " + Wide(report) + L" \"two words\" back\\\\slash say\\\"hi \"\" end";
  std::wstring program = Wide(win32_impl::ExecutablePath());
  std::wstring directory = Wide(folder);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = program.c_str();
  info.lpParameters = parameters.c_str();
  info.lpDirectory = directory.c_str();
  info.nShow = SW_HIDE;
  ASSERT_TRUE(ShellExecuteExW(&info)) << GetLastError();
  // An hInstApp above 32 means success, as with ShellExecute's return value.
  EXPECT_GT(reinterpret_cast<INT_PTR>(info.hInstApp), 32);
  ASSERT_NE(info.hProcess, nullptr);
  EXPECT_EQ(WaitForExit(info.hProcess), 7u);
  CloseHandle(info.hProcess);
  EXPECT_EQ(Lines(report), (std::vector<std::string>{folder, "two words", "back\\\\slash", "say\"hi", "", "end"}));
}

TEST(ShellExecute, RelativeProgramIsFoundInTheWorkingFolder) {
  kit::TempWorld world;
  std::string bin = Folder(world, "bin");
  // launcher.exe exists only in bin, so a successful start proves that a relative lpFile is looked
  // up in lpDirectory.
  ASSERT_EQ(symlink(win32_impl::ExecutablePath().c_str(), (bin + "/launcher.exe").c_str()), 0);
  std::string report = world.Path("report.txt");
  std::wstring parameters = L"--kit-child=shell_report " + Wide(report);
  // Open, RunAs and a null verb must all start the program the same way.
  for (const wchar_t* verb : {L"open", L"RunAs", static_cast<const wchar_t*>(nullptr)}) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = verb;
    info.lpFile = L"launcher.exe";
    info.lpParameters = parameters.c_str();
    std::wstring directory = Wide(bin);
    info.lpDirectory = directory.c_str();
    ASSERT_TRUE(ShellExecuteExW(&info)) << GetLastError();
    EXPECT_EQ(WaitForExit(info.hProcess), 7u);
    CloseHandle(info.hProcess);
    EXPECT_EQ(Lines(report).at(0), bin);
    // Removed so that the next verb's report cannot pass for this one.
    unlink(report.c_str());
  }
}

TEST(ShellExecute, UrlReachesTheHandlerAsOneIntactArgument) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_URL_HANDLER", WriteHandler(world));
  std::string marker = world.Path("pwned");
  // The URL holds spaces, quotes, $( ), backticks, ;, & and |. If a shell read any of it, the
  // marker file would appear.
  std::string url = "https://example.com/pay now?q=\"x\";$(touch " + marker + ")&r='y'`touch " + marker + "` |tail";
  std::wstring wide = Wide(url);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = L"open";
  info.lpFile = wide.c_str();
  // Parameters are dropped for URLs, so the handler gets exactly one argument, as the "1\n" prefix
  // checks.
  info.lpParameters = L"ignored for URLs";
  ASSERT_TRUE(ShellExecuteExW(&info)) << GetLastError();
  ASSERT_NE(info.hProcess, nullptr);
  EXPECT_EQ(WaitForExit(info.hProcess), 0u);
  CloseHandle(info.hProcess);
  EXPECT_EQ(kit::ReadFile(world.Path("handled.txt")), "1\n" + url);
  EXPECT_NE(access(marker.c_str(), F_OK), 0) << "the URL ran as shell syntax";
}

TEST(ShellExecute, DocumentsAndFoldersGoToTheHandlerByAbsolutePath) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_URL_HANDLER", WriteHandler(world));
  std::string document = world.WriteFile("docs/read me.txt", "text");
  std::wstring docs = Wide(world.root() + "/docs");
  struct Case {
    std::wstring file;
    std::wstring directory;
    std::string handed;
  } cases[] = {{L"read me.txt", docs, document},
               {Wide(document), L"", document},
               {Wide(world.root() + "/docs/"), L"", world.root() + "/docs/"}};
  for (const Case& c : cases) {
    // Deleted first so that WaitForFile cannot see the previous case's output.
    unlink(world.Path("handled.txt").c_str());
    HINSTANCE result = ShellExecuteW(nullptr, L"open", c.file.c_str(), nullptr,
                                     c.directory.empty() ? nullptr : c.directory.c_str(), SW_SHOWNORMAL);
    EXPECT_GT(reinterpret_cast<INT_PTR>(result), 32);
    // ShellExecuteW returns no process handle, so the test waits for the handler's file instead.
    ASSERT_TRUE(kit::WaitForFile(world.Path("handled.txt")));
    EXPECT_EQ(kit::ReadFile(world.Path("handled.txt")), "1\n" + c.handed);
  }
}

TEST(ShellExecute, DefaultHandlerIsXdgOpenOnThePath) {
  kit::TempWorld world;
  unsetenv("DV_WIN32_URL_HANDLER");
  // PATH points only at an empty tools folder, so the xdg-open lookup finds nothing and reports no
  // association.
  world.SetEnv("PATH", Folder(world, "tools"));
  HINSTANCE result = ShellExecuteA(nullptr, "open", "https://example.com/", nullptr, nullptr, SW_SHOWNORMAL);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(result), SE_ERR_NOASSOC);
  EXPECT_EQ(GetLastError(), ERROR_NO_ASSOCIATION);

  // Once xdg-open exists in that folder the lookup finds it, and non-ASCII bytes from the narrow
  // call reach it unchanged.
  WriteHandler(world, "xdg-open");
  result = ShellExecuteA(nullptr, "open", "https://example.com/\xE4\xB8\xAD", nullptr, nullptr, SW_SHOWNORMAL);
  EXPECT_GT(reinterpret_cast<INT_PTR>(result), 32);
  ASSERT_TRUE(kit::WaitForFile(world.Path("handled.txt")));
  EXPECT_EQ(kit::ReadFile(world.Path("handled.txt")), "1\nhttps://example.com/\xE4\xB8\xAD");
}

TEST(ShellExecute, Failures) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_URL_HANDLER", WriteHandler(world));
  std::string broken = world.WriteFile("broken.exe", "not a program");
  chmod(broken.c_str(), 0755);
  std::wstring program = Wide(win32_impl::ExecutablePath());
  struct Case {
    const wchar_t* verb;
    std::wstring file;
    std::wstring directory;
    INT_PTR result;
    DWORD error;
  } cases[] = {
      {L"open", Wide(world.root() + "/missing.exe"), L"", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {L"open", Wide(world.root() + "/nowhere/missing.exe"), L"", SE_ERR_PNF, ERROR_PATH_NOT_FOUND},
      {L"open", L"no-such-program-anywhere", L"", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {L"open", L"", L"", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {L"open", program, Wide(world.root() + "/no-folder"), SE_ERR_PNF, ERROR_DIRECTORY},
      {L"open", Wide(broken), L"", SE_ERR_BAD_FORMAT, ERROR_BAD_EXE_FORMAT},
      {L"print", program, L"", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
      {L"edit", L"https://example.com/", L"", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    HINSTANCE result = ShellExecuteW(nullptr, c.verb, c.file.c_str(), nullptr,
                                     c.directory.empty() ? nullptr : c.directory.c_str(), SW_SHOWNORMAL);
    // Narrowing each wchar_t gives a label for failure messages, exact only for ASCII names.
    std::string label(c.file.begin(), c.file.end());
    EXPECT_EQ(reinterpret_cast<INT_PTR>(result), c.result) << label;
    EXPECT_EQ(GetLastError(), c.error) << label;
  }

  // An empty handler setting and a handler path that does not exist both give SE_ERR_NOASSOC, for
  // mailto links as for web URLs.
  world.SetEnv("DV_WIN32_URL_HANDLER", "");
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, nullptr, L"https://example.com/", nullptr, nullptr, 1)),
            SE_ERR_NOASSOC);
  world.SetEnv("DV_WIN32_URL_HANDLER", world.root() + "/no-browser");
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, nullptr, L"mailto:a@b.c", nullptr, nullptr, 1)),
            SE_ERR_NOASSOC);

  SHELLEXECUTEINFOW info{};
  // cbSize must match the structure exactly; a size 4 bytes short is refused.
  info.cbSize = sizeof info - 4;
  info.lpFile = program.c_str();
  EXPECT_FALSE(ShellExecuteExW(&info));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  info.cbSize = sizeof info;
  info.fMask = 0x0000000C;  // an item list: not served
  EXPECT_FALSE(ShellExecuteExW(&info));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  // A refused request leaves hProcess null.
  EXPECT_EQ(info.hProcess, nullptr);
}

TEST(WaitForInputIdle, ReturnsOnceTheProcessHasAWindow) {
  kit::TempWorld world;
  std::string go = world.Path("go");
  std::string done = world.Path("done");
  std::wstring parameters = L"--kit-child=late_window " + Wide(go) + L" " + Wide(done);
  std::wstring program = Wide(win32_impl::ExecutablePath());
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = program.c_str();
  info.lpParameters = parameters.c_str();
  ASSERT_TRUE(ShellExecuteExW(&info));
  // The child has no window until the go file exists, so a 50 ms wait times out.
  EXPECT_EQ(WaitForInputIdle(info.hProcess, 50), WAIT_TIMEOUT);
  world.WriteFile("go", "");
  EXPECT_EQ(WaitForInputIdle(info.hProcess, INFINITE), 0u);
  world.WriteFile("done", "");
  EXPECT_EQ(WaitForExit(info.hProcess), 0u);
  CloseHandle(info.hProcess);
  // The handle was closed just above, so the call fails with ERROR_INVALID_HANDLE.
  EXPECT_EQ(WaitForInputIdle(info.hProcess, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(WaitForInputIdle, FailsWhenTheProcessEndsWithoutAWindow) {
  kit::TempWorld world;
  std::wstring parameters = L"--kit-child=no_window";
  std::wstring program = Wide(win32_impl::ExecutablePath());
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = program.c_str();
  info.lpParameters = parameters.c_str();
  ASSERT_TRUE(ShellExecuteExW(&info));
  // The child exits without ever creating a window, so even an INFINITE wait returns WAIT_FAILED
  // with ERROR_PROCESS_ABORTED instead of hanging.
  EXPECT_EQ(WaitForInputIdle(info.hProcess, INFINITE), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_PROCESS_ABORTED);
  CloseHandle(info.hProcess);
}

}  // namespace
