// Windows of one thread: classes, creation and destruction, the default procedure, longs,
// properties, and the window model (texts, visibility, position, z-order, focus).
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "kit/message_pump.h"
#include "kit/temp_world.h"
#include "window_test_support.h"
#include "windows.h"

namespace {

using namespace window_test;
using kit::PumpUntil;

// SetUp clears the shared message log, so each test's Log() queries see only the messages sent
// during that test.
class WindowModel : public ::testing::Test {
 protected:
  void SetUp() override { Log().Clear(); }

  kit::TempWorld world;
};

// Creation details as the window procedure sees them.
struct Creation {
  LPVOID params = nullptr;
  int x = 0, y = 0, cx = 0, cy = 0;
  LONG style = 0;
  std::wstring name;
  std::wstring className;
};
// Overwritten at every WM_CREATE that CreationProc sees, so it holds the most recent creation
// only.
Creation seenAtCreate;
// Shared by every CreationWindow. A test that creates one must set this to 0 first, or creation is
// refused at whatever message an earlier test left here.
UINT refuseAt = 0;  // WM_NCCREATE or WM_CREATE: refuse creation there

LRESULT CALLBACK CreationProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Every message is logged with its window, numbers and thread before it is handled, so refused
  // creations still leave a trace.
  Log().Add({hwnd, message, wParam, lParam, ThisThread(), {}});
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    // A class given as an atom is a pointer value no greater than 0xFFFF and cannot be read as a
    // string, so its name is recorded as empty.
    bool classByAtom = reinterpret_cast<ULONG_PTR>(create->lpszClass) <= 0xFFFF;
    seenAtCreate = {create->lpCreateParams,
                    create->x,
                    create->y,
                    create->cx,
                    create->cy,
                    create->style,
                    create->lpszName,
                    classByAtom ? L"" : create->lpszClass};
  }
  // The two refusals differ: WM_CREATE refuses with -1, WM_NCCREATE with FALSE. Any other message
  // goes to the default procedure.
  if (message == refuseAt) return message == WM_CREATE ? -1 : FALSE;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

ATOM RegisterClass(const wchar_t* name) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = CreationProc;
  // Sixteen extra bytes per window. LongsAndExtraBytes depends on this size for its bounds checks
  // at offsets 8 and 12.
  windowClass.cbWndExtra = 16;
  windowClass.lpszClassName = name;
  return RegisterClassExW(&windowClass);
}

// "CreationWindow", registered once per process.
bool CreationClass() {
  // The function-local static registers only on the first call. Later calls reuse that result
  // instead of failing with ERROR_CLASS_ALREADY_EXISTS.
  static const bool registered = RegisterClass(L"CreationWindow") != 0;
  return registered;
}

TEST_F(WindowModel, CreationSendsItsMessagesWithTheCreateStruct) {
  ASSERT_TRUE(CreationClass());
  int params = 7;
  refuseAt = 0;
  // The class is named in lower case to show that lookup ignores case. The create struct still
  // carries the name exactly as passed.
  HWND hwnd = CreateWindowExW(0, L"creationwindow", L"Title", WS_POPUP | WS_VISIBLE, 5, 6, 70, 80, nullptr, nullptr,
                              nullptr, &params);
  ASSERT_NE(hwnd, nullptr);
  // Creation sends these messages in this order. WM_SHOWWINDOW comes last because WS_VISIBLE is in
  // the style.
  EXPECT_EQ(Log().Numbers(hwnd), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
  EXPECT_EQ(seenAtCreate.params, &params);
  EXPECT_EQ(seenAtCreate.x, 5);
  EXPECT_EQ(seenAtCreate.cy, 80);
  EXPECT_EQ(static_cast<DWORD>(seenAtCreate.style), WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(seenAtCreate.name, L"Title");
  EXPECT_EQ(seenAtCreate.className, L"creationwindow");
  // The low word carries the client width (70) and the high word the height (80).
  EXPECT_EQ(Log().Of(WM_SIZE)[0].lParam, MAKELPARAM(70, 80));

  wchar_t text[16];
  EXPECT_EQ(GetWindowTextW(hwnd, text, 16), 5);
  EXPECT_STREQ(text, L"Title");
  // The return value is the class name's length, 14 characters, not counting the terminator.
  EXPECT_EQ(GetClassNameW(hwnd, text, 16), 14);
  EXPECT_STREQ(text, L"CreationWindow");
  EXPECT_TRUE(IsWindowVisible(hwnd));
  RECT rect;
  ASSERT_TRUE(GetWindowRect(hwnd, &rect));
  EXPECT_EQ(rect.left, 5);
  // The bottom edge is y plus height: 6 + 80 = 86.
  EXPECT_EQ(rect.bottom, 86);
  ASSERT_TRUE(GetClientRect(hwnd, &rect));
  // The client rectangle is as wide as the whole window, so a WS_POPUP window here has no frame.
  EXPECT_EQ(rect.right, 70);
  DWORD pid = 0;
  EXPECT_EQ(GetWindowThreadProcessId(hwnd, &pid), ThisThread());
  EXPECT_EQ(pid, static_cast<DWORD>(getpid()));
  // Handles fit a positive 32-bit number, so they survive a trip through decimal text.
  EXPECT_LT(reinterpret_cast<ULONG_PTR>(hwnd), 0x80000000u);
  EXPECT_TRUE(DestroyWindow(hwnd));
}

TEST_F(WindowModel, ARefusedCreationLeavesNoWindow) {
  ASSERT_TRUE(CreationClass());
  struct Case {
    UINT refuse;
    std::vector<UINT> messages;
  } cases[] = {
      {WM_NCCREATE, {WM_NCCREATE, WM_NCDESTROY}},
      {WM_CREATE, {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    Log().Clear();
    refuseAt = c.refuse;
    // Creation returns null, but the log still holds the messages that the short-lived window
    // received.
    EXPECT_EQ(CreateWindowExW(0, L"CreationWindow", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    ASSERT_FALSE(Log().All().empty());
    // The log was cleared just above, so its first entry names the handle used for the refused
    // window.
    HWND hwnd = Log().All().front().hwnd;
    EXPECT_EQ(Log().Numbers(hwnd), c.messages) << c.refuse;
    EXPECT_FALSE(IsWindow(hwnd));
  }
  refuseAt = 0;
}

// Destroying a parent sends WM_DESTROY and WM_NCDESTROY to the window it owns before the parent's
// own WM_DESTROY. The children then get WM_DESTROY in sibling order and WM_NCDESTROY in reverse,
// and the parent's WM_NCDESTROY comes last.
TEST_F(WindowModel, DestructionTakesOwnedWindowsFirstThenChildren) {
  HWND parent = CreateTopLevel(L"parent");
  HWND child1 = CreateWindowExW(0, RecordingClass(), L"", WS_CHILD, 0, 0, 1, 1, parent, nullptr, nullptr, nullptr);
  HWND child2 = CreateWindowExW(0, RecordingClass(), L"", WS_CHILD, 0, 0, 1, 1, parent, nullptr, nullptr, nullptr);
  HWND owned = CreateTopLevel(L"owned", WS_POPUP, parent);
  ASSERT_TRUE(child1 && child2 && owned);
  EXPECT_EQ(GetParent(child1), parent);
  EXPECT_EQ(GetParent(owned), parent);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
  // Children are kept in creation order, so child1 is the first child and child2 follows it.
  EXPECT_EQ(GetWindow(parent, GW_CHILD), child1);
  EXPECT_EQ(GetWindow(child1, GW_HWNDNEXT), child2);
  Log().Clear();

  ASSERT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Seen& seen : Log().All()) {
    if (seen.message == WM_DESTROY || seen.message == WM_NCDESTROY) order.emplace_back(seen.hwnd, seen.message);
  }
  std::vector<std::pair<HWND, UINT>> expected{
      {owned, WM_DESTROY},  {owned, WM_NCDESTROY},  {parent, WM_DESTROY},   {child1, WM_DESTROY},
      {child2, WM_DESTROY}, {child2, WM_NCDESTROY}, {child1, WM_NCDESTROY}, {parent, WM_NCDESTROY},
  };
  EXPECT_EQ(order, expected);
  for (HWND hwnd : {parent, child1, child2, owned}) EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowModel, DefaultProcedureClosesMinimisesAndKeepsIcons) {
  HWND hwnd = CreateTopLevel(L"box", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(hwnd));
  // Minimising sends a WM_SIZE, and the last one logged carries SIZE_MINIMIZED.
  EXPECT_EQ(Log().Of(WM_SIZE).back().wParam, SIZE_MINIMIZED);
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(hwnd));

  LPARAM icon = 0x1234;
  // WM_SETICON returns the icon it replaces: 0 the first time, then 0x1234 when the icon is
  // cleared.
  EXPECT_EQ(SendMessageW(hwnd, WM_SETICON, ICON_BIG, icon), 0);
  EXPECT_EQ(SendMessageW(hwnd, WM_SETICON, ICON_BIG, 0), icon);
  EXPECT_TRUE(SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"renamed")));
  EXPECT_EQ(GetWindowTextLengthW(hwnd), 7);

  // SC_CLOSE becomes WM_CLOSE, which destroys the window.
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(Log().Count(WM_CLOSE), 1u);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowModel, LongsAndExtraBytes) {
  ASSERT_TRUE(CreationClass());
  refuseAt = 0;
  // With HWND_MESSAGE as parent the window is message-only and never visible, which is checked
  // below.
  HWND hwnd = CreateWindowExW(0, L"CreationWindow", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);

  // A previous value of 0 is a success that leaves the last error alone.
  SetLastError(0);
  EXPECT_EQ(SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0x1122334455667788), 0);
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 0x1122334455667788);
  // The 32-bit setter returns the low half of the old value, 0x55667788. The -5 it stores reads
  // back sign-extended as -5.
  EXPECT_EQ(SetWindowLongW(hwnd, GWL_USERDATA, -5), 0x55667788);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), -5);

  // Offset 8 is inside the 16 extra bytes the class reserves, so 8 bytes fit there.
  EXPECT_EQ(SetWindowLongPtrW(hwnd, 8, 99), 0);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, 8), 99);
  // A 4-byte read at 12 ends exactly at byte 16, so it is allowed where the 8-byte write at 12 is
  // not.
  EXPECT_EQ(GetWindowLongW(hwnd, 12), 0);
  EXPECT_EQ(SetWindowLongPtrW(hwnd, 12, 1), 0);  // 8 bytes from 12 pass the 16 extra bytes
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  // A window procedure cannot be read through the 32-bit getter, so it fails with
  // ERROR_INVALID_INDEX.
  EXPECT_EQ(GetWindowLongW(hwnd, GWLP_WNDPROC), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);

  // Subclassing: the new procedure sees messages first and hands them on.
  auto previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // The subclass answers kDouble itself with 1000 and passes every other message to
        // CreationProc through CallWindowProcW.
        if (m == kDouble) return 1000;
        return CallWindowProcW(CreationProc, h, m, w, l);
      })));
  // Setting GWLP_WNDPROC returns the procedure it replaces, which is what a subclass needs to hand
  // messages on.
  EXPECT_EQ(previous, CreationProc);
  EXPECT_EQ(SendMessageW(hwnd, kDouble, 4, 0), 1000);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE, 0);
  EXPECT_TRUE(DestroyWindow(hwnd));
  // After destruction, reads of a long return 0 and set ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowModel, Properties) {
  HWND hwnd = CreateMessageWindow();
  auto value = reinterpret_cast<HANDLE>(1);
  // Property names are matched without case, as the mixed-case get and remove below show. Atom
  // keys work as well, and a null name is refused.
  EXPECT_TRUE(SetPropW(hwnd, L"COMPLETE_TIMER", value));
  EXPECT_EQ(GetPropW(hwnd, L"complete_timer"), value);
  EXPECT_TRUE(SetPropW(hwnd, MAKEINTATOM(0xC123), reinterpret_cast<HANDLE>(2)));
  EXPECT_EQ(GetPropW(hwnd, MAKEINTATOM(0xC123)), reinterpret_cast<HANDLE>(2));
  EXPECT_EQ(RemovePropW(hwnd, L"Complete_Timer"), value);
  EXPECT_EQ(GetPropW(hwnd, L"COMPLETE_TIMER"), nullptr);
  EXPECT_FALSE(SetPropW(hwnd, nullptr, value));
  DestroyWindow(hwnd);
  // Destroying the window removes its properties, so even the atom-keyed one reads back as null.
  EXPECT_EQ(GetPropW(hwnd, MAKEINTATOM(0xC123)), nullptr);
}

TEST_F(WindowModel, ShowEnableAndMoveAnnounceTheirChanges) {
  HWND hwnd = CreateTopLevel(L"state");
  // ShowWindow returns whether the window was visible before the call: FALSE from hidden, then
  // TRUE for the minimise and the hide.
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));  // was hidden
  EXPECT_TRUE(ShowWindow(hwnd, SW_MINIMIZE));
  EXPECT_TRUE(IsIconic(hwnd));
  EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(hwnd));
  // Only the show and the hide send WM_SHOWWINDOW. Minimising an already visible window sends
  // none, and the second message carries FALSE.
  ASSERT_EQ(Log().Count(WM_SHOWWINDOW), 2u);
  EXPECT_EQ(Log().Of(WM_SHOWWINDOW)[1].wParam, static_cast<WPARAM>(FALSE));

  // EnableWindow returns whether the window was disabled before: FALSE when disabling an enabled
  // window, TRUE when enabling it again.
  EXPECT_FALSE(EnableWindow(hwnd, FALSE));
  EXPECT_FALSE(IsWindowEnabled(hwnd));
  EXPECT_TRUE(EnableWindow(hwnd, TRUE));
  EXPECT_EQ(Log().Count(WM_ENABLE), 2u);

  Log().Clear();
  EXPECT_TRUE(MoveWindow(hwnd, -30, 40, 120, 60, TRUE));
  RECT rect;
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.left, -30);
  // The right edge is the left plus the width: -30 + 120 = 90.
  EXPECT_EQ(rect.right, 90);
  // The negative x is packed as the low word of the WM_MOVE lParam.
  EXPECT_EQ(Log().Of(WM_MOVE).at(0).lParam, MAKELPARAM(-30, 40));
  EXPECT_EQ(Log().Of(WM_SIZE).at(0).lParam, MAKELPARAM(120, 60));
  // SWP_SHOWWINDOW shows the window hidden by SW_HIDE above, even though the call leaves position,
  // size and z-order alone.
  EXPECT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  DestroyWindow(hwnd);
}

TEST_F(WindowModel, ZOrderKeepsTopmostWindowsInFront) {
  HWND a = CreateTopLevel(L"a");
  HWND b = CreateTopLevel(L"b");
  HWND c = CreateTopLevel(L"c");
  using Order = std::vector<HWND>;
  // ZOrderOf lists the given windows front first.
  EXPECT_EQ(ZOrderOf({a, b, c}), (Order{c, b, a}));  // newest in front

  SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Making a window topmost puts it ahead of every normal window.
  EXPECT_EQ(ZOrderOf({a, b, c}), (Order{a, c, b}));
  EXPECT_TRUE(GetWindowLongPtrW(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
  BringWindowToTop(b);  // front of the normal band, still behind the topmost one
  EXPECT_EQ(ZOrderOf({a, b, c}), (Order{a, b, c}));
  SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Leaving the topmost band keeps a at the front of the normal band, still ahead of b.
  EXPECT_EQ(ZOrderOf({a, b, c}), (Order{a, b, c}));
  EXPECT_FALSE(GetWindowLongPtrW(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // HWND_BOTTOM moves a behind all the others.
  EXPECT_EQ(ZOrderOf({a, b, c}), (Order{b, c, a}));
  SetWindowPos(b, c, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // right behind c
  // Given a window as the insert-after argument, b goes directly behind c.
  EXPECT_EQ(ZOrderOf({a, b, c}), (Order{c, b, a}));

  // Bringing a minimised hidden window to the front: restore, show, raise, topmost and back.
  ShowWindow(a, SW_MINIMIZE);
  ShowWindow(a, SW_HIDE);
  if (IsIconic(a)) ShowWindow(a, SW_RESTORE);
  if (!(GetWindowLongW(a, GWL_STYLE) & WS_VISIBLE)) ShowWindow(a, SW_SHOW);
  BringWindowToTop(a);
  SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  EXPECT_TRUE(SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE));
  EXPECT_TRUE(IsWindowVisible(a));
  EXPECT_FALSE(IsIconic(a));
  EXPECT_FALSE(GetWindowLongPtrW(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Clearing topmost again leaves a in front, and b stays behind c from the earlier move.
  EXPECT_EQ(ZOrderOf({a, b, c}), (Order{a, c, b}));
  for (HWND hwnd : {a, b, c}) DestroyWindow(hwnd);
}

TEST_F(WindowModel, ForegroundAndFocus) {
  HWND a = CreateTopLevel(L"a", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND b = CreateTopLevel(L"b", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_TRUE(SetForegroundWindow(a));
  EXPECT_EQ(GetForegroundWindow(), a);
  // Making a window foreground also gives it the focus.
  EXPECT_EQ(GetFocus(), a);
  EXPECT_EQ(ZOrderOf({a, b}).front(), a);

  Log().Clear();
  // SetFocus returns the window that had focus. That window gets WM_KILLFOCUS and the new one
  // WM_SETFOCUS.
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(GetFocus(), b);
  ASSERT_EQ(Log().Count(WM_KILLFOCUS), 1u);
  EXPECT_EQ(Log().Of(WM_KILLFOCUS)[0].hwnd, a);
  EXPECT_EQ(Log().Of(WM_SETFOCUS)[0].hwnd, b);
  DestroyWindow(b);
  // Destroying the focused window leaves no focus, and destroying the last window clears the
  // foreground.
  EXPECT_EQ(GetFocus(), nullptr);
  DestroyWindow(a);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
}

TEST_F(WindowModel, FocusCrossesThreadsOnlyWhenTheirInputIsAttached) {
  std::atomic<HWND> other{nullptr};
  std::atomic<DWORD> otherThread{0};
  std::atomic<bool> done{false};
  // The worker thread creates a window of its own and pumps messages until the test sets done.
  std::thread worker([&] {
    otherThread = ThisThread();
    other = CreateTopLevel(L"worker", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    PumpUntil([&] { return done.load(); });
  });
  ASSERT_TRUE(PumpUntil([&] { return other != nullptr; }));

  // Without attached input, focus cannot move to another thread's window: the call returns null
  // with ERROR_ACCESS_DENIED.
  EXPECT_EQ(SetFocus(other), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  ASSERT_TRUE(AttachThreadInput(ThisThread(), otherThread, TRUE));
  SetFocus(other);
  EXPECT_EQ(GetFocus(), other);
  ASSERT_TRUE(AttachThreadInput(ThisThread(), otherThread, FALSE));
  // Detaching the input takes the other thread's window out of this thread's focus.
  EXPECT_EQ(GetFocus(), nullptr);
  // A thread cannot attach its input to itself.
  EXPECT_FALSE(AttachThreadInput(ThisThread(), ThisThread(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  done = true;
  worker.join();
  // Once the worker thread has returned, the window it created no longer exists.
  EXPECT_FALSE(IsWindow(other));  // the windows of a thread end with it
}

TEST_F(WindowModel, FindingWindows) {
  HWND first = CreateTopLevel(L"Launcher");
  HWND second = CreateTopLevel(L"launcher");
  HWND hidden = CreateMessageWindow();
  SetWindowTextW(hidden, L"launcher");
  // Search starts with the frontmost window, and the newer window is in front. Class and title are
  // compared without case, and the message-only window is skipped.
  EXPECT_EQ(FindWindowW(L"recordingwindow", L"LAUNCHER"), second);  // front first, no case
  // FindWindowExW searches only the windows behind the one given as the starting point.
  EXPECT_EQ(FindWindowExW(nullptr, second, L"RecordingWindow", L"Launcher"), first);
  EXPECT_EQ(FindWindowExW(nullptr, first, L"RecordingWindow", L"Launcher"), nullptr);
  EXPECT_EQ(FindWindowW(nullptr, L"nothing"), nullptr);
  // A message-only window is found only by searching under HWND_MESSAGE.
  EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, nullptr, L"launcher"), hidden);
  EXPECT_EQ(ZOrderOf({hidden}), std::vector<HWND>{});  // message-only windows are not enumerated

  // RegisterWindowMessageW returns the atom already held by the class name, matched without case,
  // so that atom can name the class.
  ATOM atom = RegisterWindowMessageW(L"RECORDINGWINDOW");
  EXPECT_EQ(FindWindowW(MAKEINTATOM(atom), L"launcher"), second);
  for (HWND hwnd : {first, second, hidden}) DestroyWindow(hwnd);
}

TEST_F(WindowModel, ClassRegistration) {
  ATOM atom = RegisterClass(L"RegisteredOnce");
  ASSERT_NE(atom, 0);
  // Class names and window messages draw from one atom table, so the same name yields the same
  // atom.
  EXPECT_EQ(atom, RegisterWindowMessageW(L"RegisteredOnce"));
  // A second registration whose name differs only in case is refused.
  EXPECT_EQ(RegisterClass(L"REGISTEREDONCE"), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  EXPECT_EQ(GetClassInfoExW(nullptr, L"registeredonce", &info), atom);
  EXPECT_EQ(info.cbWndExtra, 16);
  auto otherInstance = reinterpret_cast<HINSTANCE>(0x400000);
  // A class registered with a null instance is not found under another instance.
  EXPECT_FALSE(GetClassInfoExW(otherInstance, L"RegisteredOnce", &info));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
  EXPECT_TRUE(GetClassInfoExW(otherInstance, RecordingClass(), &info));  // CS_GLOBALCLASS

  refuseAt = 0;
  // The class uses CreationProc, which is why refuseAt is reset before creating from the atom.
  HWND byAtom = CreateWindowExW(0, MAKEINTATOM(atom), L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(byAtom, nullptr);
  DestroyWindow(byAtom);

  WNDCLASSEXW bad{};
  // A cbSize one byte short is refused with ERROR_INVALID_PARAMETER.
  bad.cbSize = sizeof bad - 1;
  bad.lpfnWndProc = CreationProc;
  bad.lpszClassName = L"Bad";
  EXPECT_EQ(RegisterClassExW(&bad), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(WindowModel, BadArgumentsFailWithWindowsErrors) {
  struct Case {
    const char* call;
    std::function<bool()> failed;
    DWORD error;
  };
  // gone is a handle that has been destroyed; garbage was never a handle.
  HWND gone = CreateMessageWindow();
  DestroyWindow(gone);
  HWND garbage = reinterpret_cast<HWND>(0x12345);
  Case cases[] = {
      {"CreateWindowExW unknown class",
       [] { return !CreateWindowExW(0, L"NoSuchClass", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr); },
       ERROR_CANNOT_FIND_WND_CLASS},
      {"child without parent",
       [] {
         return !CreateWindowExW(0, RecordingClass(), L"", WS_CHILD, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
       },
       ERROR_TLW_WITH_WSCHILD},
      {"top-level with a menu",
       [] {
         // A non-null menu on a window without WS_CHILD is taken as a menu handle, and 1 is not a
         // valid one.
         return !CreateWindowExW(0, RecordingClass(), L"", 0, 0, 0, 0, 0, nullptr, reinterpret_cast<HMENU>(1), nullptr,
                                 nullptr);
       },
       ERROR_INVALID_MENU_HANDLE},
      {"owner that is gone",
       [&] { return !CreateWindowExW(0, RecordingClass(), L"", 0, 0, 0, 0, 0, gone, nullptr, nullptr, nullptr); },
       ERROR_INVALID_WINDOW_HANDLE},
      {"DestroyWindow", [&] { return !DestroyWindow(gone); }, ERROR_INVALID_WINDOW_HANDLE},
      {"ShowWindow", [&] { return !ShowWindow(garbage, SW_SHOW); }, ERROR_INVALID_WINDOW_HANDLE},
      {"SetWindowPos", [&] { return !SetWindowPos(gone, nullptr, 0, 0, 1, 1, 0); }, ERROR_INVALID_WINDOW_HANDLE},
      {"GetWindowTextW",
       [&] {
         wchar_t t[4];
         // The call returns 0 and also sets the buffer's first character to 0.
         return GetWindowTextW(gone, t, 4) == 0 && t[0] == 0;
       },
       ERROR_INVALID_WINDOW_HANDLE},
      {"SetWindowTextW", [&] { return !SetWindowTextW(garbage, L"x"); }, ERROR_INVALID_WINDOW_HANDLE},
      {"GetWindowThreadProcessId", [&] { return GetWindowThreadProcessId(gone, nullptr) == 0; },
       ERROR_INVALID_WINDOW_HANDLE},
      {"SetForegroundWindow", [&] { return !SetForegroundWindow(gone); }, ERROR_INVALID_WINDOW_HANDLE},
      {"SendMessageW", [&] { return SendMessageW(gone, kDouble, 1, 0) == 0; }, ERROR_INVALID_WINDOW_HANDLE},
      {"SetTimer", [&] { return SetTimer(gone, 1, 10, nullptr) == 0; }, ERROR_INVALID_WINDOW_HANDLE},
      {"GetMessageW filter",
       [&] {
         MSG m;
         // A bad filter window makes GetMessageW return -1 rather than 0.
         return GetMessageW(&m, gone, 0, 0) == -1;
       },
       ERROR_INVALID_WINDOW_HANDLE},
      {"ShowWindow command", [] { return !ShowWindow(HWND_MESSAGE, 99); }, ERROR_INVALID_PARAMETER},
      {"EnumWindows without callback", [] { return !EnumWindows(nullptr, 0); }, ERROR_INVALID_PARAMETER},
      {"RegisterWindowMessageW empty", [] { return RegisterWindowMessageW(L"") == 0; }, ERROR_INVALID_PARAMETER},
      {"RegisterWindowMessageW too long", [] { return RegisterWindowMessageW(std::wstring(256, L'x').c_str()) == 0; },
       ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    // The last error is cleared before each call, so an error left by an earlier case cannot
    // satisfy this one.
    SetLastError(0);
    EXPECT_TRUE(c.failed()) << c.call;
    EXPECT_EQ(GetLastError(), c.error) << c.call;
  }
  EXPECT_FALSE(IsWindow(gone));
  EXPECT_FALSE(IsWindow(nullptr));
  // HWND_BROADCAST is only usable as a send target, so IsWindow reports false for it.
  EXPECT_FALSE(IsWindow(HWND_BROADCAST));
}

}  // namespace
