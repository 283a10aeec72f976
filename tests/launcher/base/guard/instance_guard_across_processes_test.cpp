// Launchers of one game as real processes: the guard program started from placed copies.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/guard/command_record.h"
#include "core/base/guard/instance_guard.h"
#include "core/base/guard/kernel_object_names.h"
#include "guard/guard_launchers.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

const std::string kLimitBox = std::to_string(MB_ICONWARNING) + " 提示 已经达到游戏多开的个数限制！";

// "LENGTH TEXT" of a record line.
struct ReceivedRecord {
  // Stays -1 only in a default-made record; ParseRecord always fills it from the first field.
  int length = -1;
  std::string text;
};

// Splits at the first blank only: "12 a b" gives length 12 and text "a b", and a rest with no
// blank, such as "0", gives that number with empty text. std::stoi throws on a rest that does not
// start with a number, which fails the test.
ReceivedRecord ParseRecord(const std::string& rest) {
  const size_t blank = rest.find(' ');
  if (blank == std::string::npos) return {std::stoi(rest), ""};
  return {std::stoi(rest.substr(0, blank)), rest.substr(blank + 1)};
}

// The count others read, through the test's own handle (which keeps the mapping while it is open).
std::optional<int32_t> ReadCount(const std::wstring& sguid) {
  // Opening fails when no process holds the counter mapping, so nullopt means no counter exists at
  // all, which is what the cases that count nothing expect.
  HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, InstanceCounterName(sguid).c_str());
  if (!mapping) return std::nullopt;
  // Only the first 4 bytes are mapped, since the count is a single int32.
  const auto* view = static_cast<const int32_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 4));
  std::optional<int32_t> count;
  // Read with a sequentially consistent atomic load, since launchers in other processes may change
  // the count at the same time.
  if (view) count = __atomic_load_n(view, __ATOMIC_SEQ_CST);
  UnmapViewOfFile(view);
  // Closing drops the test's own hold again, so a later call sees the mapping gone once every
  // launcher has let it go.
  CloseHandle(mapping);
  return count;
}

// Runs when started, refused otherwise: true when it got its window, false when it exited 149.
bool Started(Launcher& launcher) {
  // Window() waits for either a window or the end of the process; a null result means it ended
  // first, and the only accepted end is the second-launcher exit code.
  if (launcher.Window()) return true;
  // EXPECT rather than ASSERT, so the caller still gets false and can judge it against its own
  // expectation.
  EXPECT_EQ(launcher.Wait(), kSecondLauncherExit) << launcher.reportPath();
  return false;
}

// guard_program reports "stop 1" only when InstanceGuard::Stop returned true, and it writes that
// line before it exits.
void CloseAndExpectCleanExit(Launcher& launcher) {
  launcher.Close();
  EXPECT_EQ(launcher.Wait(), 0) << launcher.reportPath();
  // Read after Wait has seen the exit, so the line is already in the report when it is looked for.
  EXPECT_EQ(launcher.WaitForLine("stop"), "1") << launcher.reportPath();
}

TEST(InstanceGuardAcrossProcesses, SecondLauncherWakesTheFirstAndHandsOverItsCommandLine) {
  kit::TempWorld world;
  LauncherFolder folder(world, "app", std::nullopt);
  Launcher first(world, folder, "first");
  ASSERT_TRUE(Started(first));

  // An argument with a blank and one with non-ASCII text check that the command line crosses
  // processes whole, spaces and UTF-8 included.
  Launcher second(world, folder, "second", {"/type=login", "two words", "中文"});
  EXPECT_EQ(second.Wait(), kSecondLauncherExit);
  // Check refused it (-1), and multiOpen is 0 because without an event file several are not
  // allowed.
  EXPECT_EQ(second.WaitForLine("check"), "-1 multi 0");
  // The second's own "commandline TEXT" line is what the first should receive as its record.
  const std::string sent = second.CommandLine();

  EXPECT_TRUE(first.WaitForLine("activate"));
  const std::optional<std::string> record = first.WaitForLine("record");
  ASSERT_TRUE(record);
  const ReceivedRecord received = ParseRecord(*record);
  EXPECT_EQ(received.text, sent);
  // A whole command line arrives with a length one byte beyond its text: a 40-byte line comes as
  // length 41.
  EXPECT_EQ(received.length, static_cast<int>(sent.size()) + 1);
  // Converting the text to wide characters still finds the non-ASCII argument, so its UTF-8 bytes
  // came through unchanged.
  EXPECT_NE(Utf8ToWide(received.text).find(L"中文"), std::wstring::npos);
  CloseAndExpectCleanExit(first);
}

TEST(InstanceGuardAcrossProcesses, LongCommandLinesArriveCutOnACharacterBoundary) {
  const std::string han = "中";  // 3 bytes: over three paddings the cut falls at each of its bytes
  struct Case {
    const char* name;
    std::string payload;
  };
  // Each payload is about 3000 bytes, beyond kCommandTextLimit, which the loop asserts, so every
  // record arrives cut.
  const Case cases[] = {
      {"3000 ASCII bytes", std::string(3000, 'x')},
      {"characters of 3 bytes, no padding",
       [&] {
         std::string text;
         for (int i = 0; i < 1000; ++i) text += han;
         return text;
       }()},
      {"characters of 3 bytes after one byte",
       [&] {
         std::string text = "a";
         for (int i = 0; i < 1000; ++i) text += han;
         return text;
       }()},
      {"characters of 3 bytes after two bytes",
       [&] {
         std::string text = "aa";
         for (int i = 0; i < 1000; ++i) text += han;
         return text;
       }()},
  };
  kit::TempWorld world;
  LauncherFolder folder(world, "app", std::nullopt);
  Launcher first(world, folder, "first");
  ASSERT_TRUE(Started(first));
  // Counts the seconds sent so far; the first's record lines grow by one per case, and
  // records.back() is the newest.
  int sentCount = 0;
  for (const Case& c : cases) {
    Launcher second(world, folder, std::string("second ") + c.name, {c.payload});
    EXPECT_EQ(second.Wait(), kSecondLauncherExit) << c.name;
    ++sentCount;
    const std::string sent = second.CommandLine();
    // Guards the case itself: a command line that fits the limit would test no cut.
    ASSERT_GT(sent.size(), static_cast<size_t>(kCommandTextLimit)) << c.name;
    std::vector<std::string> records;
    // Records reach the first through its window, asynchronously, so the report is polled until
    // its record lines match the number sent.
    ASSERT_TRUE(kit::WaitUntil([&] {
      records = first.LinesAfter("record");
      return static_cast<int>(records.size()) == sentCount;
    })) << c.name;
    const ReceivedRecord received = ParseRecord(records.back());
    // Unlike a whole command line, which counts one byte more, a cut record's length equals its
    // text size.
    EXPECT_EQ(received.length, static_cast<int>(received.text.size())) << c.name;
    // The received text is a prefix of what was sent.
    EXPECT_EQ(sent.compare(0, received.text.size(), received.text), 0) << c.name;
    EXPECT_LE(received.text.size(), static_cast<size_t>(kCommandTextLimit)) << c.name;
    // At most one character is left out, and never a part of one.
    EXPECT_GT(received.text.size(), static_cast<size_t>(kCommandTextLimit - 4)) << c.name;
    // The byte just after the cut is not a UTF-8 continuation byte (10xxxxxx), so the cut falls
    // where a character starts, never inside one.
    EXPECT_NE(static_cast<unsigned char>(sent[received.text.size()]) & 0xC0, 0x80) << c.name;
    // A round trip through wide text leaves it unchanged, so it holds no broken sequence.
    EXPECT_EQ(WideToUtf8(Utf8ToWide(received.text)), received.text) << c.name;
  }
  // The ASCII case comes first, and since every byte there starts a character, it is cut at
  // exactly kCommandTextLimit bytes.
  EXPECT_EQ(ParseRecord(first.LinesAfter("record").front()).length, kCommandTextLimit);
  CloseAndExpectCleanExit(first);
}

TEST(InstanceGuardAcrossProcesses, LimitsFollowTheEventFile) {
  // launchers are started one after another, running is how many of them should get a window,
  // limitBox is whether refused ones show the limit box, and counted is whether a counter mapping
  // exists holding the running number.
  struct Case {
    const char* name;
    std::optional<std::string> event;
    int launchers;
    int running;
    bool limitBox;
    bool counted;
  };
  // appnum 1 to 5 allows several and counts them, any other appnum falls back to one with no
  // counter, and appmax raises the limit to 100, so all three run.
  const Case cases[] = {
      {"without an event file one runs", std::nullopt, 2, 1, false, false},
      {"appnum 1 lets one run", R"({"sguid": "g", "appnum": 1})", 2, 1, true, true},
      {"appnum 2 lets two run", R"({"sguid": "g", "appnum": 2})", 3, 2, true, true},
      {"appnum 7 is out of range: one runs, nothing counted", R"({"sguid": "g", "appnum": 7})", 2, 1, false, false},
      {"appmax lets many run", R"({"sguid": "g", "appmax": 1})", 3, 3, false, true},
  };
  for (const Case& c : cases) {
    // Each case closes its running launchers at its end, so none from an earlier case still holds
    // a place for "g".
    kit::TempWorld world;
    LauncherFolder folder(world, "app", c.event);
    std::vector<std::unique_ptr<Launcher>> launchers;
    for (int i = 0; i < c.launchers; ++i) {
      launchers.push_back(std::make_unique<Launcher>(world, folder, "launcher" + std::to_string(i)));
      // Each launcher is started and judged before the next one, so the arrival order is fixed and
      // exactly the first c.running get a window.
      const bool started = Started(*launchers.back());
      EXPECT_EQ(started, i < c.running) << c.name << ", launcher " << i;
      // multiOpen is expected as 1 only for a launcher that runs beside an earlier one; the first
      // and every refused one report 0.
      const std::string multi = i > 0 && started ? "1" : "0";
      EXPECT_EQ(launchers.back()->WaitForLine("check"), (started ? "0 multi " : "-1 multi ") + multi)
          << c.name << ", launcher " << i;
      const std::vector<std::string> boxes = launchers.back()->LinesAfter("box");
      // Only a refusal under a limit shows the box; a refusal where several are not allowed just
      // forwards, with no box.
      if (!started && c.limitBox) {
        EXPECT_EQ(boxes, std::vector<std::string>{kLimitBox}) << c.name;
      } else {
        EXPECT_TRUE(boxes.empty()) << c.name << ", launcher " << i;
      }
    }
    // Read while the running launchers still live and hold the mapping; when counting is off, no
    // mapping should exist at all.
    EXPECT_EQ(ReadCount(L"g"), c.counted ? std::optional<int32_t>(c.running) : std::nullopt) << c.name;
    // Only the first c.running are still alive; the refused ones have already exited.
    for (int i = 0; i < c.running; ++i) CloseAndExpectCleanExit(*launchers[i]);
  }
}

TEST(InstanceGuardAcrossProcesses, AnEventFileThatIsNoJsonIsTheGameId) {
  kit::TempWorld world;
  LauncherFolder alpha(world, "alpha", "alpha game");
  LauncherFolder beta(world, "beta", "beta game");
  Launcher first(world, alpha, "alpha first");
  Launcher other(world, beta, "beta first");
  ASSERT_TRUE(Started(first));
  ASSERT_TRUE(Started(other));
  Launcher second(world, alpha, "alpha second");
  EXPECT_EQ(second.Wait(), kSecondLauncherExit);
  EXPECT_TRUE(first.WaitForLine("record"));
  EXPECT_TRUE(other.LinesAfter("record").empty());
  CloseAndExpectCleanExit(first);
  CloseAndExpectCleanExit(other);
}

TEST(InstanceGuardAcrossProcesses, AKilledLauncherDoesNotKeepItsPlace) {
  struct Case {
    const char* name;
    std::optional<std::string> event;
    int runningBeforeKill;  // the first of them is killed
    std::optional<int32_t> countAfter;
  };
  // Without an event file no counter exists afterwards. Under appnum the killed launcher's place
  // is freed, so the count after "next" starts is the survivors plus one: with a limit of two, one
  // left plus next gives 2.
  const Case cases[] = {
      {"one allowed", std::nullopt, 1, std::nullopt},
      {"a limit of one", R"({"sguid": "g", "appnum": 1})", 1, 1},
      {"a limit of two, the other still running", R"({"sguid": "g", "appnum": 2})", 2, 2},
  };
  for (const Case& c : cases) {
    kit::TempWorld world;
    LauncherFolder folder(world, "app", c.event);
    std::vector<std::unique_ptr<Launcher>> running;
    for (int i = 0; i < c.runningBeforeKill; ++i) {
      running.push_back(std::make_unique<Launcher>(world, folder, "before" + std::to_string(i)));
      ASSERT_TRUE(Started(*running.back())) << c.name;
    }
    // SIGKILL ends it without Stop, so none of the guard's own shutdown runs.
    running.front()->process().Kill(SIGKILL);
    // The expected exit code is 128 plus the signal number.
    EXPECT_EQ(running.front()->Wait(), 128 + SIGKILL) << c.name;

    // Under a limit of one, "next" can start only if the killed launcher's place was let go.
    Launcher next(world, folder, "next");
    EXPECT_TRUE(Started(next)) << c.name;
    EXPECT_EQ(ReadCount(L"g"), c.countAfter) << c.name;
    CloseAndExpectCleanExit(next);
    // Index 0 was killed, so only the others are closed.
    for (size_t i = 1; i < running.size(); ++i) CloseAndExpectCleanExit(*running[i]);
  }
}

TEST(InstanceGuardAcrossProcesses, LaunchersStartedTogetherUnderALimitOfOneLetOnlyOneRun) {
  // Many runs give a race among the four launchers many chances to show.
  constexpr int kRuns = 20;
  constexpr int kTogether = 4;
  kit::TempWorld world;
  LauncherFolder folder(world, "app", R"({"sguid": "g", "appnum": 1})");
  // A manual-reset event, unset when made, named so each guard_program can open it through its
  // "--gate" option.
  HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, L"guard test gate");
  ASSERT_NE(gate, nullptr);
  for (int run = 0; run < kRuns; ++run) {
    // Without this reset the gate would still be set from the run before, and the new launchers
    // would not wait.
    ResetEvent(gate);
    std::vector<std::unique_ptr<Launcher>> launchers;
    for (int i = 0; i < kTogether; ++i) {
      launchers.push_back(std::make_unique<Launcher>(world, folder,
                                                     "run" + std::to_string(run) + "-" + std::to_string(i),
                                                     std::vector<std::string>{"--gate=guard test gate"}));
    }
    // Each launcher writes "waiting" just before it blocks on the gate, so all four reach Check as
    // close together as the event allows.
    for (auto& launcher : launchers) ASSERT_TRUE(launcher->WaitForLine("waiting")) << "run " << run;
    SetEvent(gate);
    int runningCount = 0;
    // Started waits for each in turn; under appnum 1 exactly one may get its window, and the
    // others must exit 149.
    for (auto& launcher : launchers) runningCount += Started(*launcher) ? 1 : 0;
    EXPECT_EQ(runningCount, 1) << "run " << run;
    for (auto& launcher : launchers) {
      // The refused ones have ended, so only the one still running is closed.
      if (launcher->process().running()) CloseAndExpectCleanExit(*launcher);
    }
  }
  CloseHandle(gate);
}

TEST(InstanceGuardAcrossProcesses, OneLauncherLeavingLeavesTheOthersListenerWorking) {
  kit::TempWorld world;
  LauncherFolder folder(world, "app", R"({"sguid": "g", "appnum": 2})");
  Launcher leaving(world, folder, "leaving");
  Launcher staying(world, folder, "staying");
  ASSERT_TRUE(Started(leaving));
  ASSERT_TRUE(Started(staying));
  CloseAndExpectCleanExit(leaving);

  // This process takes the place that was let go and wakes the launcher that stayed.
  InstanceGuard guard(L"APP_PCGAMELAUNCHER", folder.exeDir());
  // A place is free because "leaving" let its go; multiOpen is true because "staying" still runs.
  ASSERT_EQ(guard.Check(), 0);
  EXPECT_TRUE(guard.multiOpen());
  // The forward can only be seen if the listener of "staying" still works after the other
  // launcher's Stop.
  guard.ForwardToFirstInstance();
  EXPECT_TRUE(staying.WaitForLine("activate"));
  const std::optional<std::string> record = staying.WaitForLine("record");
  ASSERT_TRUE(record);
  // The record holds this test process's own command line, built the same way the guard builds
  // what it forwards.
  EXPECT_EQ(ParseRecord(*record).text, CommandRecordText(MakeCommandRecord(GetCommandLineA())));
  // Stops this process's guard so that it, too, lets its place go.
  guard.Stop(3000);
  CloseAndExpectCleanExit(staying);
}

TEST(InstanceGuardAcrossProcesses, MessagesPostedByAnotherProcessCarryNoRecord) {
  kit::TempWorld world;
  LauncherFolder folder(world, "app", std::nullopt);
  Launcher first(world, folder, "first");
  HWND window = first.Window();
  ASSERT_NE(window, nullptr);
  // 0x503 and 0x502 are the record and activate messages guard_program binds. Posted from here
  // with parameters shaped like a record, they deliver none, because record lines come only from
  // what TakeCommandRecords returns.
  EXPECT_TRUE(PostMessageW(window, 0x503, 0x1000, sizeof(CommandRecord)));
  EXPECT_TRUE(PostMessageW(window, 0x503, 0, sizeof(CommandRecord)));
  EXPECT_TRUE(PostMessageW(window, 0x502, 0, 0));
  // The posted activate message still reaches the window and is reported.
  EXPECT_TRUE(first.WaitForLine("activate"));

  Launcher second(world, folder, "second");
  EXPECT_EQ(second.Wait(), kSecondLauncherExit);
  // The second launcher's forward adds a second "activate" after the posted one.
  EXPECT_TRUE(kit::WaitUntil([&] { return first.LinesAfter("activate").size() == 2; }));
  ASSERT_TRUE(first.WaitForLine("record"));
  // Exactly one record line, so none of the posted 0x503 messages produced a record.
  EXPECT_EQ(first.LinesAfter("record").size(), 1u);
  EXPECT_EQ(ParseRecord(first.LinesAfter("record").front()).text, second.CommandLine());
  CloseAndExpectCleanExit(first);
}

TEST(InstanceGuardAcrossProcesses, TheCountIsOneLowerOnceALauncherStops) {
  kit::TempWorld world;
  LauncherFolder folder(world, "app", R"({"sguid": "g", "appnum": 2})");
  Launcher first(world, folder, "first");
  Launcher second(world, folder, "second");
  ASSERT_TRUE(Started(first));
  ASSERT_TRUE(Started(second));
  // Both run under appnum 2, so each holds one place in the count.
  EXPECT_EQ(ReadCount(L"g"), 2);
  CloseAndExpectCleanExit(first);
  // Read right after Close and Wait, so the count has already dropped when the process exits.
  EXPECT_EQ(ReadCount(L"g"), 1);
  CloseAndExpectCleanExit(second);
}

TEST(InstanceGuardAcrossProcesses, RelaunchStartsTheProgramAgainAfterStop) {
  kit::TempWorld world;
  LauncherFolder folder(world, "app", std::nullopt);
  // Relaunch gives the new process this path as its argument, so its report lands here.
  const std::string againReport = world.Path("reports/again");
  Launcher first(world, folder, "first", {"--relaunch=" + againReport});
  ASSERT_TRUE(Started(first));
  CloseAndExpectCleanExit(first);
  // "relaunch 1" means Relaunch returned true, after the guard had already stopped.
  EXPECT_EQ(first.WaitForLine("relaunch"), "1");

  // The relaunched process is not a child the test holds, so it is followed only through its
  // report and closed by posting WM_CLOSE to the window it reports.
  const LauncherReport again(againReport);
  const std::optional<std::string> window = again.WaitForLine("window");
  ASSERT_TRUE(window);
  // The first had already stopped, so the new process runs alone.
  EXPECT_EQ(again.WaitForLine("check"), "0 multi 0");
  PostMessageW(WindowOfNumber(*window), WM_CLOSE, 0, 0);
  EXPECT_EQ(again.WaitForLine("stop"), "1");
}

}  // namespace
}  // namespace GAMELAUNCHER
