// Window messages: per-thread queues, posting and sending within a thread, across threads and
// across the processes of the session, timers and registered messages.
//
// Every thread gets its own queue when it first calls a message or window function. Messages for a
// window go to the queue of the thread that created it. Messages sent to a window of another
// thread (or process) wait until that thread takes them from its queue; while a thread waits for
// such a reply it still handles messages sent to its own windows, so two threads sending to each
// other do not deadlock. Other processes reach a process's windows through a Unix socket in the
// stand-in root, so the root's path must fit a socket address (some 80 characters).
//
// Across processes, what a system message's parameters point to travels with it, as on Windows:
// WM_COPYDATA's payload, WM_SETTEXT's text (and the folder dialog's BFFM_SETSTATUSTEXTW and
// BFFM_SETSELECTIONW with a path) to the receiver, WM_GETTEXT's text back into the sender's
// buffer. At most win32_standin::kMaxCarriedText characters of a text travel: a longer text is
// refused (ERROR_INVALID_PARAMETER), WM_GETTEXT gets no more. Messages pointing at records that
// do not travel (WM_NCCREATE and WM_CREATE with their CREATESTRUCTW, BFFM_SETSELECTIONW with an
// item list) fail with ERROR_INVALID_PARAMETER instead of reaching another process. Messages from
// WM_USER up are the application's own and travel as plain numbers, as on Windows.
//
// Nothing waits without bound on another process (see win32_standin::MessageLimits): a request
// that cannot be handed over in time, or a SendMessageW whose reply does not come in time, gives
// 0 (FALSE) with ERROR_TIMEOUT. Each process serves every peer at once, so one slow or silent
// peer never holds up another's messages, and drops a peer that is too slow.
#pragma once

#include <chrono>
#include <cstddef>

#include "win32/types.h"

#ifndef CALLBACK
#define CALLBACK
#endif

struct POINT {
  LONG x;
  LONG y;
};
using LPPOINT = POINT*;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  // milliseconds since boot when the message was queued
  POINT pt;    // always 0,0: there is no pointer
};
using LPMSG = MSG*;

// Only the payload's bytes cross to another process; lpData is valid while the receiver handles
// the message.
struct COPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  PVOID lpData;
};
using PCOPYDATASTRUCT = COPYDATASTRUCT*;

using TIMERPROC = void(CALLBACK*)(HWND hwnd, UINT message, UINT_PTR idEvent, DWORD time);

inline HWND const HWND_BROADCAST = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0xFFFF));

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// WM_SYSCOMMAND commands (the low four bits of wParam are ignored).
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_RESTORE = 0xF120;

// WM_SIZE kinds.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_SETICON / WM_GETICON.
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;
constexpr WPARAM ICON_SMALL2 = 2;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// SendMessageTimeoutW flags.
constexpr UINT SMTO_NORMAL = 0x0000;
constexpr UINT SMTO_BLOCK = 0x0001;
constexpr UINT SMTO_ABORTIFHUNG = 0x0002;

constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

constexpr DWORD BSF_IGNORECURRENTTASK = 0x00000002;
constexpr DWORD BSF_POSTMESSAGE = 0x00000010;
constexpr DWORD BSM_ALLCOMPONENTS = 0x00000000;
constexpr DWORD BSM_APPLICATIONS = 0x00000008;

constexpr LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)));
}

// Waits for a message of the calling thread (hwnd: null for all, (HWND)-1 for thread messages
// only, or one window of this thread and its children). Messages sent by other threads are handled
// while it waits. Returns 0 for WM_QUIT, -1 for a bad window filter.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// There is no keyboard layout here: key messages are recognised (nonzero) but no character
// messages are made from them.
BOOL TranslateMessage(const MSG* msg);
// A WM_TIMER whose lParam is not the callback of one of the thread's timers is dropped.
LRESULT DispatchMessageW(const MSG* msg);
void PostQuitMessage(int exitCode);

// Any window of the session; HWND_BROADCAST reaches every top-level window of every process; a
// null window posts to the calling thread. Messages whose parameters carry pointers for the
// system (WM_COPYDATA, WM_SETTEXT, WM_GETTEXT, and across processes the folder dialog's) cannot
// be posted (ERROR_MESSAGE_SYNC_ONLY). A queue holds at most 10000 posted messages, and 10000
// sent ones waiting for its thread (ERROR_NOT_ENOUGH_QUOTA).
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A thread of any process of the session that has a message queue; a thread of another process
// is reachable once its process has created a window.
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure directly on the window's thread; otherwise waits until the owning
// thread has handled the message. Across processes the parameters travel as described above;
// WM_GETTEXT then returns the number of characters copied into the buffer, its terminator left
// out. Returns 0 when the window is gone or its process ends, and 0 with ERROR_TIMEOUT when the
// other process does not answer within the limits.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// SendMessageW that waits at most timeoutMs for the owning thread (or process) to handle the
// message; on the window's own thread the procedure is called at once and the time-out ignored.
// While waiting the calling thread handles messages sent to its own windows, unless SMTO_BLOCK.
// SMTO_ABORTIFHUNG gives up at once when the window's thread is hung: it is not waiting for
// messages and has not looked at its queue for MessageLimits::hungAfter. Another thread of this
// process (or another process) handles the message on copies of what it points to, so a late
// handling never reaches into the caller's memory. Returns nonzero with the procedure's result
// in *result (when given); 0 with ERROR_TIMEOUT on a time-out or a hung thread, 0 with the error
// of SendMessageW otherwise. HWND_BROADCAST sends to each top-level window with the time-out and
// returns nonzero.
LRESULT SendMessageTimeoutW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                            PDWORD_PTR result);

// WM_TIMER goes to the queue of the thread that set the timer; a timer that comes due again
// before its last WM_TIMER was taken does not queue a second one. hwnd must belong to the
// calling thread; with a null hwnd the timer belongs to the thread and gets a new id.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR idEvent, UINT elapse, TIMERPROC timerFunc);
BOOL KillTimer(HWND hwnd, UINT_PTR idEvent);

// The same name (compared without ASCII case) gives the same number, 0xC000 to 0xFFFF, in every
// process of the session.
UINT RegisterWindowMessageW(LPCWSTR name);
// Reaches the top-level windows of every process (only the recipients BSM_APPLICATIONS and
// BSM_ALLCOMPONENTS exist here). BSF_POSTMESSAGE posts, otherwise each window is sent the message.
// Returns a positive value on success, -1 on failure.
long BroadcastSystemMessageW(DWORD flags, LPDWORD recipients, UINT message, WPARAM wParam, LPARAM lParam);

namespace win32_standin {

// The most characters of one text that travel between processes with a message.
constexpr std::size_t kMaxCarriedText = 1u << 20;

// Bounds on messages between processes. The defaults suit the launcher; tests shorten them.
struct MessageLimits {
  // Sender: connecting to the other process and handing over a request (a post's answer
  // included); past it the call fails with ERROR_TIMEOUT.
  std::chrono::milliseconds sendTimeout{5000};
  // Sender: how long SendMessageW waits for the other process's window to handle the message;
  // the reply, once it starts, must then come whole within sendTimeout.
  std::chrono::milliseconds replyTimeout{30000};
  // Receiver: a peer must hand over its whole request within this time of connecting (a silent
  // or trickling peer is dropped), and take its reply within sendTimeout.
  std::chrono::milliseconds requestTimeout{5000};
  // Receiver: peers served at once. When all are taken, a new peer takes the place of the one
  // that has waited longest to hand over its request; when every one has handed its over, new
  // peers wait to be accepted.
  std::size_t maxPeers = 128;
  // Receiver: bytes of unfinished requests held for all peers together; a peer whose request
  // would pass it is dropped.
  std::size_t maxBufferedBytes = 256u << 20;
  // Receiver: a thread that is not waiting for messages and has not looked at its queue for this
  // long counts as hung (SendMessageTimeoutW with SMTO_ABORTIFHUNG).
  std::chrono::milliseconds hungAfter{5000};
};

// The limits of this process from now on; returns the previous ones.
MessageLimits SetMessageLimits(const MessageLimits& limits);

}  // namespace win32_standin
