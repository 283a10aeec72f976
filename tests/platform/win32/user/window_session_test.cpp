// Windows and messages across processes: finding another process's window, posting and sending
// to it (WM_COPYDATA included), registered messages and broadcasts, and the session's state when
// a process ends or crashes.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "kit/child_process.h"
#include "kit/message_pump.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "window_test_support.h"
#include "windows.h"

namespace {

using namespace window_test;
using kit::PumpUntil;

// The child's SessionProc sends kDouble with 50 to the window in wParam and returns that result
// plus one, so a doubling reply comes back as 101.
constexpr UINT kAskBack = WM_APP + 30;     // wParam: a window to send kDouble(50) to
// The child's loop checks for this before dispatching, so it arrives only as a window-less thread
// message and makes window_owner exit with 5.
constexpr UINT kThreadPing = WM_APP + 40;  // a thread message that ends the child's loop with 5
constexpr const wchar_t* kBroadcastName = L"Dv.Test.Broadcast";
// SessionProc quits with 42 only when the message is the registered broadcast number and both
// wParam and lParam equal this value.
constexpr int kBroadcastValue = 9528;

// Starts from a fixed seed XORed with the tag, then XORs in each byte and multiplies, wrapping
// modulo 2^32. A zero size reads no bytes and returns seed ^ tag, so a null pointer with size 0 is
// fine; the tag makes equal bytes with different tags hash differently.
std::uint32_t Checksum(const void* data, size_t size, ULONG_PTR tag) {
  std::uint32_t hash = 2166136261u ^ static_cast<std::uint32_t>(tag);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 16777619u;
  return hash;
}

// Zero until window_owner registers kBroadcastName, so in this process the broadcast branch of
// SessionProc needs that registration first.
UINT broadcastMessage = 0;

// Runs in the window_owner child. Its results become the child's exit code through
// PostQuitMessage, which the parent checks with Wait().
LRESULT CALLBACK SessionProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == broadcastMessage && wParam == kBroadcastValue && lParam == kBroadcastValue) {
    PostQuitMessage(42);
    return 0;
  }
  switch (message) {
    case WM_DESTROY:
      // WM_CLOSE from the parent reaches DefWindowProcW, which destroys the window; this quit then
      // gives exit code 0.
      PostQuitMessage(0);
      return 0;
    case WM_COPYDATA: {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      // Returns the checksum so the sender can compare it with its own; a null lParam yields 0.
      return data ? Checksum(data->lpData, data->cbData, data->dwData) : 0;
    }
    case WM_SHOWWINDOW:
      // Only hiding (wParam zero) ends the loop with 3; a show notification is ignored.
      if (!wParam) PostQuitMessage(3);
      return 0;
    case kAskBack:
      return SendMessageW(reinterpret_cast<HWND>(wParam), kDouble, 50, 0) + 1;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// A process with one visible top-level window titled args[0], running its message loop.
KIT_CHILD_MODE(window_owner) {
  // Registered before the window exists so that a broadcast arriving right after creation already
  // matches.
  broadcastMessage = RegisterWindowMessageW(kBroadcastName);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = SessionProc;
  windowClass.lpszClassName = L"SessionTestWindow";
  // Codes 100 and 101 tell the parent which setup step failed, apart from the loop's own results.
  if (!RegisterClassExW(&windowClass)) return 100;
  std::wstring title(args.at(0).begin(), args.at(0).end());
  if (!CreateWindowExW(0, L"SessionTestWindow", title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                       nullptr, nullptr, nullptr, nullptr)) {
    return 101;
  }
  MSG msg;
  BOOL got;
  while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
    // Thread messages have no window to dispatch to, so this one is checked before
    // DispatchMessageW.
    if (!msg.hwnd && msg.message == kThreadPing) return 5;
    DispatchMessageW(&msg);
  }
  // GetMessageW returns 0 only for WM_QUIT, whose wParam is the quit code; -1 becomes 102.
  return got == 0 ? static_cast<int>(msg.wParam) : 102;
}

// Registers args[0] and tells its number as the exit code (its offset from 0xC000).
KIT_CHILD_MODE(register_message) {
  // Each byte of the argument becomes one wchar_t.
  std::wstring name(args.at(0).begin(), args.at(0).end());
  UINT number = RegisterWindowMessageW(name.c_str());
  // Exit codes are small, so the number is told as its offset from 0xC000, e.g. 0xC005 exits with
  // 5; anything outside 0xC000 to 0xC0F9 gives 255.
  return number >= 0xC000 && number - 0xC000 < 250 ? static_cast<int>(number - 0xC000) : 255;
}

struct Search {
  DWORD pid;
  // Stays null until MatchProcess finds a window.
  HWND found;
};

// As the launcher looks for a game's window: visible, top-level, no owner, of the process.
BOOL CALLBACK MatchProcess(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  // Returning TRUE keeps EnumWindows going; the first match stores itself and returns FALSE to
  // stop it.
  if (pid != search->pid || !IsWindowVisible(hwnd) || GetWindow(hwnd, GW_OWNER)) return TRUE;
  search->found = hwnd;
  return FALSE;
}

// Polls EnumWindows because the child creates its window some time after it starts; the result is
// null if WaitUntil gives up first.
HWND WindowOf(const kit::ChildProcess& child) {
  Search search{static_cast<DWORD>(child.pid()), nullptr};
  kit::WaitUntil([&] {
    EnumWindows(MatchProcess, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  });
  return search.found;
}

class WindowSession : public ::testing::Test {
 protected:
  void SetUp() override { Log().Clear(); }

  // Whether the process's listener socket is in the session folder.
  bool HasListener(pid_t pid) const {
    std::error_code error;
    // The error_code overload yields no entries when the folder is missing, so the answer is
    // false.
    for (const auto& entry : std::filesystem::directory_iterator(world.Path("win32/session/windows"), error)) {
      std::string name = entry.path().filename().string();
      // rfind at position 0 is a prefix test: a name must start with the pid and a dash and end in
      // .sock.
      if (name.rfind(std::to_string(pid) + "-", 0) == 0 && entry.path().extension() == ".sock") return true;
    }
    return false;
  }

  kit::TempWorld world;
};

TEST_F(WindowSession, ParentFindsTheChildsWindowAndClosesIt) {
  auto child = kit::ChildProcess::StartMode("window_owner", {"Game"});
  HWND hwnd = WindowOf(child);
  ASSERT_NE(hwnd, nullptr);
  wchar_t title[16];
  // Returns the 4 characters copied, without the terminator.
  EXPECT_EQ(GetWindowTextW(hwnd, title, 16), 4);
  EXPECT_STREQ(title, L"Game");
  // The class and title are given in lowercase, so this expects a case-insensitive match.
  EXPECT_EQ(FindWindowW(L"sessiontestwindow", L"game"), hwnd);
  EXPECT_TRUE(HasListener(child.pid()));

  ASSERT_TRUE(PostMessageW(hwnd, WM_CLOSE, 0, 0));
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_FALSE(HasListener(child.pid()));  // taken away by the child itself on its way out
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(PostMessageW(hwnd, WM_CLOSE, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowSession, CopyDataArrivesIntactAndTheResultComesBack) {
  auto child = kit::ChildProcess::StartMode("window_owner", {"Hall"});
  HWND hwnd = WindowOf(child);
  ASSERT_NE(hwnd, nullptr);
  struct Case {
    ULONG_PTR tag;
    std::string payload;
  } cases[] = {{2, std::string(528, '\0')}, {1, "1"}, {7, std::string()}, {3, std::string(1 << 20, 'x')}};
  // i * 7 truncated to char spreads byte values, zero among them.
  for (size_t i = 0; i < cases[0].payload.size(); ++i) cases[0].payload[i] = static_cast<char>(i * 7);
  for (Case& c : cases) {
    // An empty payload is sent with a null lpData and cbData 0.
    COPYDATASTRUCT data{c.tag, static_cast<DWORD>(c.payload.size()), c.payload.empty() ? nullptr : c.payload.data()};
    LRESULT result = SendMessageW(hwnd, WM_COPYDATA, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(result, static_cast<LRESULT>(Checksum(c.payload.data(), c.payload.size(), c.tag))) << c.payload.size();
  }
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(child.Wait(), 0);
}

TEST_F(WindowSession, TextTravelsToAndFromAnotherProcessesWindow) {
  auto child = kit::ChildProcess::StartMode("window_owner", {"Before"});
  HWND hwnd = WindowOf(child);
  ASSERT_NE(hwnd, nullptr);
  // Lengths below count wchar_t units, as title.size() does.
  const std::wstring title = L"Hall \u4E2D\u6587 \U0001F600";
  EXPECT_EQ(SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str())), TRUE);
  EXPECT_EQ(FindWindowW(nullptr, title.c_str()), hwnd);  // the child's window took it
  EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(title.size()));

  // What lands in the sender's buffer, terminator included; the rest of it stays untouched.
  struct Case {
    const char* what;
    WPARAM size;
    std::wstring written;
  } cases[] = {
      {"roomy buffer", 64, title + L'\0'},
      {"exact fit", title.size() + 1, title + L'\0'},
      {"one short", title.size(), title.substr(0, title.size() - 1) + L'\0'},
      {"room for the terminator only", 1, std::wstring(1, L'\0')},
      {"no room at all", 0, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::wstring buffer(80, L'#');
    LRESULT copied = SendMessageW(hwnd, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer.data()));
    // The count excludes the terminator; a buffer of size 0 gets nothing and returns 0.
    EXPECT_EQ(copied, static_cast<LRESULT>(c.written.empty() ? 0 : c.written.size() - 1));
    EXPECT_EQ(buffer.substr(0, c.written.size()), c.written);
    // The slot right after what was written must keep its fill.
    EXPECT_EQ(buffer[c.written.size()], L'#');
  }
  EXPECT_EQ(SendMessageW(hwnd, WM_SETTEXT, 0, 0), TRUE);  // a null text empties the title
  EXPECT_EQ(GetWindowTextLengthW(hwnd), 0);
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(child.Wait(), 0);
}

TEST_F(WindowSession, MessagesPointingAtWhatCannotTravelAreRefused) {
  auto child = kit::ChildProcess::StartMode("window_owner", {"Intact"});
  HWND hwnd = WindowOf(child);
  ASSERT_NE(hwnd, nullptr);
  CREATESTRUCTW create{};
  create.lpszName = L"Hijacked";
  // One wchar_t past the longest text the session carries.
  const std::wstring tooLong(win32_standin::kMaxCarriedText + 1, L'x');
  auto pointer = [](const void* p) { return reinterpret_cast<LPARAM>(p); };
  struct Case {
    const char* what;
    bool post;
    UINT message;
    LPARAM lParam;
    DWORD error;
  } cases[] = {
      {"sent creation record", false, WM_NCCREATE, pointer(&create), ERROR_INVALID_PARAMETER},
      {"sent creation record, second kind", false, WM_CREATE, pointer(&create), ERROR_INVALID_PARAMETER},
      {"posted creation record", true, WM_NCCREATE, pointer(&create), ERROR_INVALID_PARAMETER},
      {"text past the carried length", false, WM_SETTEXT, pointer(tooLong.c_str()), ERROR_INVALID_PARAMETER},
      {"posted text", true, WM_SETTEXT, pointer(L"Posted"), ERROR_MESSAGE_SYNC_ONLY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset so each case's error comes from its own call alone.
    SetLastError(ERROR_SUCCESS);
    // Both calls return 0 when refused; PostMessageW's BOOL is widened to LRESULT.
    LRESULT result = c.post ? PostMessageW(hwnd, c.message, 0, c.lParam) : SendMessageW(hwnd, c.message, 0, c.lParam);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(GetLastError(), c.error);
  }
  wchar_t title[16] = {};
  // The title is still the 6 characters it started with, so no case changed it.
  EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(title)), 6);
  EXPECT_STREQ(title, L"Intact");
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(child.Wait(), 0);
}

TEST_F(WindowSession, ProcessesSendingToEachOtherDoNotDeadlock) {
  HWND mine = CreateMessageWindow();
  auto child = kit::ChildProcess::StartMode("window_owner", {"Peer"});
  HWND theirs = WindowOf(child);
  ASSERT_NE(theirs, nullptr);
  // The child answers by sending to this thread's window while this thread waits for its answer.
  EXPECT_EQ(SendMessageW(theirs, kAskBack, reinterpret_cast<WPARAM>(mine), 0), 101);
  // The child's nested send was served once, on this thread, while it waited inside SendMessageW.
  ASSERT_EQ(Log().Count(kDouble), 1u);
  EXPECT_EQ(Log().Of(kDouble)[0].thread, ThisThread());
  PostMessageW(theirs, WM_CLOSE, 0, 0);
  EXPECT_EQ(child.Wait(), 0);
  DestroyWindow(mine);
}

TEST_F(WindowSession, RegisteredMessagesHaveOneNumberInEveryProcess) {
  UINT mine = RegisterWindowMessageW(L"Dv.Test.Message");
  ASSERT_GE(mine, 0xC000u);
  // The name differs from mine only in case, so the child must get the same number.
  auto same = kit::ChildProcess::StartMode("register_message", {"dv.test.MESSAGE"});
  EXPECT_EQ(same.Wait(), static_cast<int>(mine - 0xC000));
  auto first = kit::ChildProcess::StartMode("register_message", {"Registered.First.By.A.Child"});
  std::optional<int> theirs = first.Wait();
  // The optional is empty if the child's exit gave no code; 255 means the number fell outside the
  // range it can tell.
  ASSERT_TRUE(theirs && *theirs != 255);
  // A name first registered in another process keeps its number here, again matched without regard
  // to case.
  EXPECT_EQ(RegisterWindowMessageW(L"REGISTERED.FIRST.BY.A.CHILD"), 0xC000u + static_cast<UINT>(*theirs));
}

TEST_F(WindowSession, BroadcastsReachTheWindowsOfEveryProcess) {
  UINT message = RegisterWindowMessageW(kBroadcastName);
  // The parent's own top-level window must also log the broadcast exactly once per round.
  HWND mine = CreateTopLevel(L"parent");
  // The first round uses BroadcastSystemMessageW, the second a post to HWND_BROADCAST.
  for (bool viaSystemBroadcast : {true, false}) {
    Log().Clear();
    auto first = kit::ChildProcess::StartMode("window_owner", {"One"});
    auto second = kit::ChildProcess::StartMode("window_owner", {"Two"});
    ASSERT_NE(WindowOf(first), nullptr);
    ASSERT_NE(WindowOf(second), nullptr);
    if (viaSystemBroadcast) {
      DWORD recipients = BSM_APPLICATIONS;
      EXPECT_GT(BroadcastSystemMessageW(BSF_POSTMESSAGE, &recipients, message, kBroadcastValue, kBroadcastValue), 0);
    } else {
      EXPECT_TRUE(PostMessageW(HWND_BROADCAST, message, kBroadcastValue, kBroadcastValue));
    }
    // 42 shows each child's SessionProc matched the registered number and both values.
    EXPECT_EQ(first.Wait(), 42);
    EXPECT_EQ(second.Wait(), 42);
    EXPECT_TRUE(PumpUntil([&] { return Log().Count(message) == 1; }));
  }
  DestroyWindow(mine);
}

TEST_F(WindowSession, ACrashedProcessLeavesNothingBehind) {
  auto child = kit::ChildProcess::StartMode("window_owner", {"Doomed"});
  HWND hwnd = WindowOf(child);
  ASSERT_NE(hwnd, nullptr);
  child.Kill(SIGKILL);
  // Wait reports death by a signal as 128 plus the signal number.
  ASSERT_EQ(child.Wait(), 128 + SIGKILL);
  EXPECT_TRUE(HasListener(child.pid()));  // nobody cleaned up yet

  // The next look at the session sweeps the dead process's windows and socket.
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(HasListener(child.pid()));
  EXPECT_EQ(FindWindowW(nullptr, L"Doomed"), nullptr);
  EXPECT_FALSE(PostMessageW(hwnd, WM_CLOSE, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowSession, AnotherProcessesWindowCanBeRenamedAndHiddenButNotDestroyed) {
  auto child = kit::ChildProcess::StartMode("window_owner", {"Visible"});
  HWND hwnd = WindowOf(child);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(SetWindowTextW(hwnd, L"Renamed"));
  EXPECT_EQ(FindWindowW(nullptr, L"renamed"), hwnd);
  // Another process's window can be renamed and hidden, but destroying it or changing its long
  // values is refused.
  EXPECT_FALSE(DestroyWindow(hwnd));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(SetWindowLongPtrW(hwnd, GWLP_USERDATA, 1), 0);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  // ShowWindow's nonzero result tells that the window was visible before.
  EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_EQ(child.Wait(), 3);  // the child heard of it through WM_SHOWWINDOW
}

TEST_F(WindowSession, ThreadMessagesReachAnotherProcess) {
  auto child = kit::ChildProcess::StartMode("window_owner", {"Threaded"});
  HWND hwnd = WindowOf(child);
  ASSERT_NE(hwnd, nullptr);
  // The id of the child thread that owns the window; the process id is not wanted.
  DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
  ASSERT_TRUE(PostThreadMessageW(thread, kThreadPing, 0, 0));
  EXPECT_EQ(child.Wait(), 5);
}

}  // namespace
