/*
 * Tests the launcher's log, which InitLog opens and closes: a UTF-16LE file that starts with a
 * byte-order mark, BEGIN and END marker lines, time-stamped lines ending in CR LF, and a parallel
 * debugger output. The fixture points DV_WIN32_DEBUG_OUTPUT at a file so that the debugger output
 * can be read back. The helpers read the log as UTF-8 and turn each stamp into "<T>", so whole
 * files can be compared exactly. Each test drives the log through WriteLog and the lock, masking,
 * rollover and close calls, and checks the file, the debugger text or both.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Matches the stamp before each file line: two digits, a dash, two digits, a space, then hh:mm:ss,
// a colon and a space. "12-31 23:59:58: " in the forged-line case matches it.
const std::string kStamp = "\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d: ";

// The file's text after its byte-order mark, as UTF-8; "" when the mark is missing.
std::string ReadUtf16File(const std::string& path, bool expectMark = true) {
  std::string bytes = kit::ReadFile(path);
  std::size_t start = 0;
  if (expectMark) {
    // compare(0, 2, ...) on a string shorter than two bytes compares only what is there, so an
    // empty or one-byte file also gives "".
    if (bytes.compare(0, 2, "\xFF\xFE") != 0) return "";
    start = 2;
  }
  std::u16string units;
  // Bytes are paired low byte first. The i + 1 bound drops an odd trailing byte.
  for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
    units.push_back(
        static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  std::wstring wide;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    // Joins a high surrogate with the unit after it into one code point. For example, units D83D
    // and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate in the last unit is
    // kept on its own.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size()) c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    wide.push_back(static_cast<wchar_t>(c));
  }
  return WideToUtf8(wide);
}

// Every time stamp replaced by "<T>".
std::string Unstamped(const std::string& text) { return std::regex_replace(text, std::regex(kStamp), "<T>"); }

// The marker lines as LogText shows them after InitLog opens and closes the file. In the file
// itself each marker is stamped and ends in CR LF.
const std::string kBegin = "<T>--------------- BEGIN ------------\r\n";
const std::string kEnd = "<T>--------------- END ------------\r\n";

class LauncherLogTest : public testing::Test {
 protected:
  // Every test's debugger output goes to debug.txt, which DebugText reads back.
  void SetUp() override { world_.SetEnv("DV_WIN32_DEBUG_OUTPUT", debugPath_); }
  // Disables and closes the log even when a test stops before its own Close, so that no test
  // inherits an open log.
  void TearDown() override { InitLog(false, false, nullptr); }

  void Open() { InitLog(true, true, Utf8ToWide(logPath_).c_str()); }
  // Closing while still enabled writes the END line; the tests expect kEnd after it.
  void Close() { InitLog(true, false, nullptr); }
  // Because ReadUtf16File gives "" without a mark, a file that lost its mark compares as empty.
  std::string LogText() { return Unstamped(ReadUtf16File(logPath_)); }
  std::string DebugText() { return kit::ReadFile(debugPath_); }

  kit::TempWorld world_;
  // Members are initialized in declaration order, so world_ must come before the paths built from
  // it.
  std::string debugPath_ = world_.Path("debug.txt");
  std::string logPath_ = world_.Path("log/main_20260102090503_log.txt");
};

TEST_F(LauncherLogTest, BeginMessagesEnd) {
  Open();
  // In this wide format, %s takes a wide string and %S a narrow one. The trailing \n reaches the
  // file as \r\n.
  WriteLog(L"[laun app] start %d %s %S\n", 5, L"wide", "narrow");
  Close();
  std::string bytes = kit::ReadFile(logPath_);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(LogText(), kBegin + "<T>[laun app] start 5 wide narrow\r\n" + kEnd);
  // The BEGIN line is stamped too: the raw text starts with a stamp followed directly by the
  // marker's dashes.
  EXPECT_TRUE(std::regex_search(ReadUtf16File(logPath_), std::regex("^" + kStamp + "-")));
}

TEST_F(LauncherLogTest, LineEnds) {
  Open();
  WriteLog(L"a\nb");
  WriteLog(L"x");
  WriteLog(L"%s", L"");
  WriteLog(L"y\r\n");
  Close();
  // Traces: "a\nb" stamps only its first line and gains a final line end. "x" and the empty value
  // each get one added. In "y\r\n" the format's \r is kept and only the \n becomes \r\n, giving
  // "y\r\r\n".
  EXPECT_EQ(LogText(), kBegin + "<T>a\r\nb\r\n<T>x\r\n<T>\r\n<T>y\r\r\n" + kEnd);
}

TEST_F(LauncherLogTest, Limits) {
  Open();
  // A format of 300 UTF-16 units is written whole. The 301-unit format is dropped with no line at
  // all.
  std::wstring format300(300, L'f');
  WriteLog(format300.c_str());
  std::wstring format301(301, L'g');
  WriteLog(format301.c_str());
  // 150 surrogate pairs sit exactly at the 300-unit bound. Adding "h" gives 301 units, and that
  // format is dropped too.
  std::wstring pairs(150, L'\U0001F600');  // 300 UTF-16 units
  WriteLog(pairs.c_str());
  std::wstring pairsTooLong = pairs + L"h";
  WriteLog(pairsTooLong.c_str());
  std::wstring long5000(5000, L'm');
  WriteLog(L"%s", long5000.c_str());
  Close();
  // The 5000-character value keeps only 2046 characters.
  EXPECT_EQ(LogText(), kBegin + "<T>" + std::string(300, 'f') + "\r\n<T>" + WideToUtf8(pairs) + "\r\n<T>" +
                           std::string(2046, 'm') + "\r\n" + kEnd);
}

TEST_F(LauncherLogTest, CharactersOutsideTheBasicPlaneAreSurrogatePairs) {
  Open();
  WriteLog(L"%s", L"\U0001F600");
  Close();
  // The raw bytes must hold the character as two little-endian UTF-16 units, followed by CR and LF
  // as 16-bit units.
  EXPECT_NE(kit::ReadFile(logPath_).find(std::string("\x3D\xD8\x00\xDE\r\x00\n\x00", 8)), std::string::npos);
}

TEST_F(LauncherLogTest, ReopeningAppendsWithoutMarkOrBegin) {
  Open();
  WriteLog(L"first\n");
  Close();
  Open();
  WriteLog(L"second\n");
  Close();
  // A second Open on the same path appends. Neither a second mark nor a second BEGIN appears, and
  // a mid-file mark would show up in LogText as an extra character.
  EXPECT_EQ(LogText(), kBegin + "<T>first\r\n" + kEnd + "<T>second\r\n" + kEnd);
}

// Line feeds come only from the format (at most 300), so the expansion always fits.
TEST_F(LauncherLogTest, LineFeedsOfAValueAreEscapedSoTheExpansionAlwaysFits) {
  Open();
  std::wstring feeds(2000, L'\n');
  WriteLog(L"%s", feeds.c_str());
  WriteLog(L"after\n");
  Close();
  std::string escaped;
  for (int i = 0; i < 1023; ++i) escaped += "\\n";
  // Each of the 2000 line feeds becomes the two characters \n. The 2046-character cap from Limits
  // keeps 1023 of them, and because the format has no line feed, a CR LF is appended.
  EXPECT_EQ(LogText(), kBegin + "<T>" + escaped + "\r\n<T>after\r\n" + kEnd);
}

// A value from outside cannot end its line or forge one of its own: its control characters are
// escaped, in the file and in the debugger output alike; the format's own line feeds stay.
TEST_F(LauncherLogTest, ControlCharactersOfValuesAreEscaped) {
  struct Case {
    const char* name;
    const wchar_t* value;
    const char* shown;
  } cases[] = {
      // The forged stamp reads as <T> here, inside the one line.
      {"a forged line", L"7\r\n12-31 23:59:58: [tencent hall] forged", "7\\r\\n<T>[tencent hall] forged"},
      {"tab, bell and escape", L"a\tb\x07" L"c\x1B[2J", "a\\tb\\x07c\\x1B[2J"},
      {"delete and a C1 control", L"x\x7Fy\x85z", "x\\x7Fy\\x85z"},
      {"printable text kept", L"caf\u00e9 \\ \U0001F600", "caf\xC3\xA9 \\ \xF0\x9F\x98\x80"},
  };
  Open();
  // Each value goes in through %s, while the format's own trailing \n stays a real line end.
  for (const Case& c : cases) WriteLog(L"[lobby] id %s.\n", c.value);
  // Values passed through %S and %c are escaped as well: "n\r\n" shows as n\r\n in text, and the
  // wide line feed as \n. With no trailing line feed in the format, CR LF is added.
  WriteLog(L"[lobby] byte text %S and char %c.", "n\r\n", L'\n');
  Close();
  std::string expected = kBegin;
  for (const Case& c : cases) expected += std::string("<T>[lobby] id ") + c.shown + ".\r\n";
  expected += "<T>[lobby] byte text n\\r\\n and char \\n.\r\n";
  EXPECT_EQ(LogText(), expected + kEnd);
  // The debugger text carries the same escaped value, checked here on the forged-line case.
  EXPECT_NE(DebugText().find("[lobby] id 7\\r\\n12-31"), std::string::npos);
}

// A value handed to the masker is hidden wherever it stands, in any later line; so are the query
// values of an address.
TEST_F(LauncherLogTest, SecretsAndQueryValuesAreMasked) {
  MaskInLog(std::string("cred-5e1f-login"));
  MaskInLog(std::wstring(L"cred-5e1f"));  // held by the longer one, which is masked whole
  MaskInLog(std::string("abc"));          // too short to mask
  Open();
  // The registered value is masked both as a JSON member's value and as bare text after "|", while
  // the "auth" member is kept.
  WriteLog(L"[mg] answer %S", R"({"credential":"cred-5e1f-login","auth":"x"} 1|cred-5e1f-login)");
  WriteLog(L"[mg] part cred-5e1f, short abc");
  // In the URL, the values of both query parameters are masked. The path and the "#top" fragment
  // stay.
  WriteLog(L"%s request error url:%s, error code: %d", L"[page]", L"https://svc.test/api?access_token=AT9&uid=3#top", 28);
  Close();
  EXPECT_EQ(LogText(), kBegin + R"(<T>[mg] answer {"credential":"***","auth":"x"} 1|***)" + "\r\n" +
                           "<T>[mg] part ***, short abc\r\n" +
                           "<T>[page] request error url:https://svc.test/api?access_token=***&uid=***#top, error code: 28\r\n" +
                           kEnd);
}

// At the limit the file moves to ".1" and a new one starts with its mark: the two together keep the
// newest lines, each under the limit, with no line lost at the turn.
TEST_F(LauncherLogTest, AFloodRollsOverToOnePreviousFileUnderTheLimit) {
  // The size limit is shared log state, so it is set back to the default once the flood has been
  // written, before any assertion can stop the test.
  SetLogSizeLimit(kSmallestLogSizeLimit);
  Open();
  constexpr int kLines = 3000;
  for (int i = 0; i < kLines; ++i) WriteLog(L"[flood] line %d of the lobby's messages\n", i);
  Close();
  SetLogSizeLimit(kDefaultLogSizeLimit);
  const std::string previousPath = logPath_ + ".1";
  // Both the current file and the ".1" file must stay within the limit and begin with the mark.
  for (const std::string& path : {logPath_, previousPath}) {
    SCOPED_TRACE(path);
    EXPECT_LE(kit::ReadFile(path).size(), kSmallestLogSizeLimit);
    EXPECT_EQ(kit::ReadFile(path).substr(0, 2), "\xFF\xFE");
  }
  // The previous file comes first, so the line numbers must rise by exactly one across both files.
  // That shows no line was lost where the file turned over.
  const std::string text = Unstamped(ReadUtf16File(previousPath)) + Unstamped(ReadUtf16File(logPath_));
  std::regex line("<T>\\[flood\\] line (\\d+) of the lobby's messages\r\n");
  std::vector<int> numbers;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
    numbers.push_back(std::stoi((*it)[1]));
  }
  ASSERT_FALSE(numbers.empty());
  EXPECT_EQ(numbers.back(), kLines - 1);
  EXPECT_GT(numbers.front(), 0) << "the oldest lines are gone";
  for (std::size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
  EXPECT_NE(text.find(kEnd), std::string::npos);
}

TEST_F(LauncherLogTest, DebuggerOutputIsUnstamped) {
  Open();
  WriteLog(L"plain %d", 1);
  Close();
  // The debugger copy has no stamps and no CR. "plain 1" had no line feed, so END follows it
  // directly, and no line end is added there.
  EXPECT_EQ(DebugText(), "--------------- BEGIN ------------\nplain 1--------------- END ------------\n");
}

TEST_F(LauncherLogTest, FormatFaultGoesToTheDebuggerOnly) {
  Open();
  // %y is no conversion the formatter knows. The whole message goes to the debugger output, after
  // a fixed prefix and with the raw format, and nothing reaches the file. The next call logs
  // normally.
  WriteLog(L"bad %y here");
  WriteLog(L"good\n");
  Close();
  EXPECT_NE(DebugText().find(
                "\xE9\x94\x99\xE8\xAF\xAF\xE7\x9A\x84\xE6\x97\xA5\xE5\xBF\x97\xE6\xA0\xBC\xE5\xBC\x8F:bad %y here\n"),
            std::string::npos);
  EXPECT_EQ(LogText(), kBegin + "<T>good\r\n" + kEnd);
}

TEST_F(LauncherLogTest, HeldLockDropsTheMessage) {
  Open();
  // Taking the lock here makes the next WriteLog drop its message and report "Cannot Log to file
  // now." to the debugger.
  ASSERT_TRUE(WaitLogLock(0));  // take it
  WriteLog(L"lost\n");
  EXPECT_FALSE(WaitLogLock(0));
  // After SetLogLock(true), the next message is written, so this call gives the lock back.
  ASSERT_TRUE(SetLogLock(true));
  WriteLog(L"kept\n");
  Close();
  EXPECT_EQ(LogText(), kBegin + "<T>kept\r\n" + kEnd);
  EXPECT_NE(DebugText().find("Cannot Log to file now.\n"), std::string::npos);
}

TEST_F(LauncherLogTest, WithoutEnableThereIsNoLock) {
  // Disabled but opened: the file is created with its mark, but no lock can be had.
  InitLog(false, true, Utf8ToWide(logPath_).c_str());
  WriteLog(L"dropped\n");
  // Without enable, neither lock call succeeds, even with a 10 ms wait.
  EXPECT_FALSE(SetLogLock(true));
  EXPECT_FALSE(WaitLogLock(10));
  InitLog(false, false, nullptr);
  EXPECT_EQ(ReadUtf16File(logPath_), "");  // only the mark: BEGIN found no lock either
  EXPECT_EQ(kit::ReadFile(logPath_), "\xFF\xFE");
  // BEGIN, the message and END all find no lock.
  EXPECT_EQ(DebugText(), "Cannot Log to file now.\nCannot Log to file now.\nCannot Log to file now.\n");
}

TEST_F(LauncherLogTest, ManyThreadsKeepLinesWhole) {
  Open();
  constexpr int kThreads = 8;
  constexpr int kLines = 100;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) WriteLog(L"[worker %d] line %d of the run\n", t, i);
    });
  }
  for (auto& thread : threads) thread.join();
  Close();
  std::string text = LogText();
  std::regex line("<T>\\[worker (\\d)\\] line (\\d+) of the run\r\n");
  std::vector<int> next(kThreads, 0);
  int count = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
    int worker = std::stoi((*it)[1]);
    // Each worker's lines must appear in its own order.
    EXPECT_EQ(std::stoi((*it)[2]), next[static_cast<std::size_t>(worker)]++);
    ++count;
  }
  EXPECT_EQ(count, kThreads * kLines);
  // The total size equals the sum of whole lines and the two markers, so no line was split or
  // interleaved with another.
  EXPECT_EQ(text.size(),
            kBegin.size() + kEnd.size() +
                static_cast<std::size_t>(count) * std::string("<T>[worker 0] line 00 of the run\r\n").size() -
                10 * kThreads);  // lines 0 to 9 have one digit
}

TEST_F(LauncherLogTest, AttachAndDetach) {
  HANDLE file = CreateFileW(Utf8ToWide(world_.Path("attached.txt")).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  InitLog(true, false, nullptr);
  // The caller's handle becomes the log file. No mark and no BEGIN are written to it, since
  // InitLog was given no path.
  EXPECT_TRUE(AttachLogFile(file));
  EXPECT_EQ(GetLogFileHandle(), file);
  WriteLog(L"attached\n");
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Attaching a handle that is not a file fails, and the earlier file is detached as well. The
  // next message stays out of attached.txt.
  EXPECT_FALSE(AttachLogFile(event));
  EXPECT_EQ(GetLogFileHandle(), nullptr);
  WriteLog(L"not in the file\n");
  CloseHandle(event);
  CloseHandle(file);
  EXPECT_EQ(Unstamped(ReadUtf16File(world_.Path("attached.txt"), false)), "<T>attached\r\n");
}

KIT_CHILD_MODE(hold_log) {
  // Child process: holds the log open until the parent creates the release file, waiting at most
  // 20 seconds, then writes END.
  InitLog(true, true, Utf8ToWide(args.at(0)).c_str());
  kit::WaitUntil([&] { return access(args.at(1).c_str(), F_OK) == 0; }, std::chrono::seconds(20));
  InitLog(true, false, nullptr);
  return 0;
}

TEST_F(LauncherLogTest, FileHeldByAnotherLauncherIsNotShared) {
  std::string release = world_.Path("release");
  kit::ChildProcess child = kit::ChildProcess::StartMode("hold_log", {logPath_, release});
  // The parent waits until the child's BEGIN is in the file before trying to open it.
  ASSERT_TRUE(kit::WaitUntil([&] { return ReadUtf16File(logPath_).find("BEGIN") != std::string::npos; }));
  Open();
  WriteLog(L"second launcher\n");
  world_.WriteFile("release", "");
  EXPECT_EQ(child.Wait(), 0);
  // The file holds only the child's BEGIN and END. The second launcher's message reaches the
  // debugger output alone.
  EXPECT_EQ(LogText(), kBegin + kEnd);
  EXPECT_NE(DebugText().find("second launcher\n"), std::string::npos);
}

// A partner library's thread that logs on after the process's end: once the log is closed for
// writing, nothing more reaches the file or the debugger output.
TEST_F(LauncherLogTest, ClosedForWritingAThreadThatLogsOnWritesNothing) {
  Open();
  std::atomic<bool> stop{false};
  std::atomic<int> calls{0};
  std::thread partner([&] {
    while (!stop) {
      WriteLog(L"[partner] callback %d\n", calls.load());
      ++calls;
    }
  });
  ASSERT_TRUE(kit::WaitUntil([&] { return calls.load() > 100; }));
  // After this call the file already ends with END, as the final check shows.
  CloseLogForWriting();
  const std::string fileAtClose = kit::ReadFile(logPath_);
  const std::string debugAtClose = DebugText();
  const int callsAtClose = calls.load();
  // The partner must make 1000 more calls after the close, so the unchanged file and debugger text
  // prove that WriteLog kept being called but wrote nothing.
  const bool loggedOn = kit::WaitUntil([&] { return calls.load() > callsAtClose + 1000; });
  stop = true;
  partner.join();

  ASSERT_TRUE(loggedOn);
  EXPECT_EQ(kit::ReadFile(logPath_), fileAtClose) << "written after the close";
  EXPECT_EQ(DebugText(), debugAtClose) << "debugger output after the close";
  const std::string text = LogText();
  ASSERT_GE(text.size(), kEnd.size());
  EXPECT_EQ(text.substr(text.size() - kEnd.size()), kEnd);
}

// The process's exit handlers run while a thread still logs after the close: nothing it touches is
// gone (the sanitizer build reports a use after free otherwise).
KIT_CHILD_MODE(log_through_exit) {
  InitLog(true, true, Utf8ToWide(args.at(0)).c_str());
  // Static, so the detached thread's counter outlives this function's return and needs no capture.
  static std::atomic<int> calls{0};
  std::thread([] {
    for (;;) {
      WriteLog(L"[partner] callback %d\n", calls.load());
      ++calls;
    }
  }).detach();
  kit::WaitUntil([] { return calls.load() > 100; }, std::chrono::seconds(20));
  // Returning from the mode ends the child's process, so exit handlers run while the thread keeps
  // calling WriteLog.
  CloseLogForWriting();
  return 0;
}

TEST_F(LauncherLogTest, AThreadLoggingThroughTheProcessExitFindsTheLogWhole) {
  kit::ChildProcess child = kit::ChildProcess::StartMode("log_through_exit", {logPath_});
  // The child gets up to 60 seconds to exit with code 0.
  EXPECT_EQ(child.Wait(std::chrono::seconds(60)), 0);
  const std::string text = LogText();
  ASSERT_GE(text.size(), kEnd.size());
  EXPECT_EQ(text.substr(text.size() - kEnd.size()), kEnd);
}

TEST_F(LauncherLogTest, DefaultPathIsTheExecutableWithLogExtension) {
  wchar_t module[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameW(nullptr, module, MAX_PATH), 0u);
  std::string expected = WideToUtf8(module) + ".log";  // the test program has no extension
  // A null path makes InitLog use the executable's path with ".log" appended.
  InitLog(true, true, nullptr);
  WriteLog(L"default\n");
  InitLog(false, false, nullptr);
  EXPECT_NE(ReadUtf16File(expected).find("default"), std::string::npos);
  // That file lies outside the temporary world, so it is removed here.
  std::remove(expected.c_str());
}

TEST(DbgMsg, DebuggerOutputOnly) {
  kit::TempWorld world;
  std::string debugPath = world.Path("debug.txt");
  world.SetEnv("DV_WIN32_DEBUG_OUTPUT", debugPath);
  DbgMsg(L"value %d %s\n", 3, L"x");
  DbgMsg(L"%s", std::wstring(2000, L'd').c_str());
  DbgMsg(L"%q");
  DbgMsg(std::wstring(301, L'z').c_str());
  DbgMsg(nullptr);
  // The expected text is the first message, 1022 of the 2000 characters, one line feed, and the
  // report on the null format. No other text comes from the bad conversion or the 301-character
  // format.
  EXPECT_EQ(kit::ReadFile(debugPath), "value 3 x\n" + std::string(1022, 'd') + "\ninvalid DbgMsg params\n");
}

}  // namespace
}  // namespace GAMELAUNCHER
