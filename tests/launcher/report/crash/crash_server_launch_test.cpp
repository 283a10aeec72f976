// How the crash server is started: the plan's command line read back by the Windows rules, and the
// arguments and working folder a real server gets.
#include "report/crash/crash_server_launch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "crash/case_name.h"
#include "crash/crash_install.h"
#include "kit/wait.h"
#include "report/crash/crash_server_control.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// Prepends a program name so that CommandLineToArgvW treats the parameters as the arguments after
// argv[0], applying its rules for quotes and backslashes; the name is then dropped.
std::vector<std::wstring> SplitLikeTheShell(const std::wstring& parameters) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW((L"crash_watcher.exe " + parameters).c_str(), &count);
  // Skips argv[0], the name added above.
  std::vector<std::wstring> split(arguments + 1, arguments + count);
  LocalFree(arguments);
  return split;
}

struct LaunchCase {
  const char* name;
  std::wstring exeDir;
  std::wstring dumpFolder;

  friend void PrintTo(const LaunchCase& tested, std::ostream* out) { *out << tested.name; }
};

// Each folder's blanks, tab, quote or backslashes must survive as one argument. A Program Files
// folder, matched in any case, moves the dump folder to the temporary folder plus "/" plus
// sguid_pid: "/tmp/run/" + "/sguid-1234_4242/".
const LaunchCase kLaunchCases[] = {
    {"BesideTheExecutable", L"/games/Launcher/", L"/games/Launcher/log/dump"},
    {"ABlankStaysInOneArgument", L"/games/My Launcher/", L"/games/My Launcher/log/dump"},
    {"ATabStaysInOneArgument", L"/games/My\tLauncher/", L"/games/My\tLauncher/log/dump"},
    {"AQuoteIsKept", L"/games/\"Best\" Launcher/", L"/games/\"Best\" Launcher/log/dump"},
    {"BackslashesAreKept", L"/games/odd\\ name\\/", L"/games/odd\\ name\\/log/dump"},
    {"ProgramFilesInAnyCaseMovesToTheTemporaryFolder", L"/C/PROGRAM FILES (x86)/Launcher/",
     L"/tmp/run//sguid-1234_4242/"},
    {"ALongFolderIsNeverCut", L"/games/" + std::wstring(600, L'd') + L"/",
     L"/games/" + std::wstring(600, L'd') + L"/log/dump"},
};

class CrashServerLaunchTest : public testing::TestWithParam<LaunchCase> {};

TEST_P(CrashServerLaunchTest, TheServerGetsThePipeNameAndTheDumpFolderAsTwoArguments) {
  const LaunchCase& launch = GetParam();
  // The arguments are the install folder, the sguid, the temporary folder and 4242 as the process
  // number.
  CrashServerLaunch plan = PlanCrashServerLaunch(launch.exeDir, L"sguid-1234", L"/tmp/run/", 4242);
  EXPECT_EQ(plan.program, launch.exeDir + L"crash_watcher.exe");
  EXPECT_EQ(plan.dumpFolder, launch.dumpFolder);
  // Exactly two arguments after the program, the pipe name and the dump folder, whatever the
  // folder holds.
  EXPECT_EQ(SplitLikeTheShell(plan.parameters), (std::vector<std::wstring>{kCrashPipeName, launch.dumpFolder}));
  EXPECT_EQ(HandlerDumpFolder(launch.exeDir), launch.exeDir + L"log/dump") << "the handler's folder never moves";
}

INSTANTIATE_TEST_SUITE_P(Folders, CrashServerLaunchTest, testing::ValuesIn(kLaunchCases), crash_test::CaseName());

// Pins the literal form for a folder with nothing to quote: no quotes, and a blank after each
// argument.
TEST(CrashServerLaunch, APlainFolderIsWrittenAsItIsWithATrailingBlank) {
  EXPECT_EQ(PlanCrashServerLaunch(L"/games/Launcher/", L"id", L"/tmp/", 1).parameters,
            std::wstring(kCrashPipeName) + L" /games/Launcher/log/dump ");
}

// Each argument in /proc's cmdline ends with a NUL, which the loop splits on.
std::vector<std::string> CommandLineOf(std::uint32_t processId) {
  std::string all = kit::ReadFile("/proc/" + std::to_string(processId) + "/cmdline");
  std::vector<std::string> arguments;
  for (std::size_t start = 0; start < all.size();) {
    std::size_t end = all.find('\0', start);
    arguments.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

struct StartedCase {
  const char* name;
  const char* folder;          // below the world's root
  bool dumpFolderInTemporary;  // else beside the executable

  friend void PrintTo(const StartedCase& tested, std::ostream* out) { *out << tested.name; }
};

const StartedCase kStartedCases[] = {
    {"Plain", "games/Game", false},
    {"FolderWithABlank", "games/Game Folder", false},
    {"UnderProgramFiles", "Program Files (x86)/Game", true},
};

class StartedServerTest : public testing::TestWithParam<StartedCase> {};

// Runs a real set-up and then inspects the server it left, through /proc.
TEST_P(StartedServerTest, GetsItsArgumentsWholeAndTheExecutablesFolder) {
  crash_test::CrashInstall install(GetParam().folder);
  ASSERT_EQ(install.StartLauncher({}).Wait(), 0);
  std::optional<std::uint32_t> server = CrashServerProcessId(kCrashPipeName);
  ASSERT_TRUE(server) << "the set-up left a server serving";
  std::vector<std::string> arguments = CommandLineOf(*server);
  // The program plus two arguments, so a blank in the folder did not split an argument.
  ASSERT_EQ(arguments.size(), 3u);
  EXPECT_EQ(arguments[0], install.exeDir() + "crash_watcher.exe");
  EXPECT_EQ(arguments[1], crash_test::PipeNameText());
  if (GetParam().dumpFolderInTemporary) {
    // GetTempDir ends with a separator, and one more follows it.
    const std::string temporary = install.world().root() + "/tmp/";
    ASSERT_EQ(arguments[2].rfind(temporary + "/sguid-1234_", 0), 0u) << arguments[2];
    // The digits after the underscore change from run to run, so only their form is checked.
    EXPECT_TRUE(std::regex_match(arguments[2].substr(temporary.size()), std::regex("/sguid-1234_[0-9]+/")))
        << arguments[2];
  } else {
    EXPECT_EQ(arguments[2], install.handlerDumpFolder());
  }
  EXPECT_TRUE(std::filesystem::is_directory(install.exeDir() + "log")) << "the handler's folder's parent is made";
  EXPECT_FALSE(std::filesystem::exists(install.handlerDumpFolder())) << "the dump folder waits for a dump";
  // The server's working folder, read through /proc's cwd link, must be the executable's folder; a
  // slash is added to match exeDir's trailing separator.
  EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(*server) + "/cwd").string() + "/",
            install.exeDir());
}

INSTANTIATE_TEST_SUITE_P(Installs, StartedServerTest, testing::ValuesIn(kStartedCases), crash_test::CaseName());

}  // namespace
}  // namespace GAMELAUNCHER
