// A process's listener facing other processes that are slow, silent, stopped or hostile: raw
// connections made by hand next to ordinary messages, with the receiving window in a real child.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "internal/kernel/posix_io.h"
#include "internal/process/process_identity.h"
#include "internal/text/byte_codec.h"
#include "internal/user/message_carriage.h"
#include "internal/user/window_session.h"
#include "internal/user/window_wire.h"
#include "kit/child_process.h"
#include "kit/message_pump.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

using namespace std::chrono_literals;
using win32_impl::Carriage;
using win32_impl::RequestKind;
using Clock = std::chrono::steady_clock;

constexpr UINT kEcho = WM_APP + 50;      // answers wParam + 1
constexpr DWORD kDropped = 0xFFFFFFFF;   // the listener closed the connection without a reply
constexpr DWORD kNoAnswer = 0xFFFFFFFE;  // neither a reply nor a close in time

LRESULT CALLBACK ListeningProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_COPYDATA: {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      return data ? static_cast<LRESULT>(data->cbData + data->dwData) : -1;
    }
    case kEcho:
      return static_cast<LRESULT>(wParam + 1);
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// A window titled "Listening" in a process that drops a peer not done with its request after
// args[0] milliseconds, serves at most args[1] peers at once and holds at most args[2] bytes of
// unfinished requests.
KIT_CHILD_MODE(listening_window) {
  win32_standin::MessageLimits limits;
  limits.requestTimeout = std::chrono::milliseconds(std::stoi(args.at(0)));
  limits.maxPeers = std::stoul(args.at(1));
  limits.maxBufferedBytes = std::stoul(args.at(2));
  win32_standin::SetMessageLimits(limits);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ListeningProc;
  windowClass.lpszClassName = L"ListeningWindow";
  if (!RegisterClassExW(&windowClass)) return 100;
  if (!CreateWindowExW(0, L"ListeningWindow", L"Listening", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                       nullptr, nullptr)) {
    return 101;
  }
  kit::RunMessageLoop();
  return 0;
}

// Answers a request for its text with as many characters as asked for, then ends the loop and
// with it the process.
LRESULT CALLBACK LastAnswerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_GETTEXT || wParam == 0) return DefWindowProcW(hwnd, message, wParam, lParam);
  auto* buffer = reinterpret_cast<wchar_t*>(lParam);
  std::fill(buffer, buffer + wParam - 1, L'z');
  buffer[wParam - 1] = L'\0';
  PostQuitMessage(0);
  return static_cast<LRESULT>(wParam - 1);
}

// A window titled "Ending" whose process ends once it has answered a request for its text.
KIT_CHILD_MODE(answer_then_end) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = LastAnswerProc;
  windowClass.lpszClassName = L"EndingWindow";
  if (!RegisterClassExW(&windowClass)) return 100;
  if (!CreateWindowExW(0, L"EndingWindow", L"Ending", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                       nullptr)) {
    return 101;
  }
  return kit::RunMessageLoop();
}

// Requests as a peer writes them: a 32-bit length, then the record (kind, target, message,
// wParam, lParam, carriage, then what travels), put together by hand as a hostile peer would.
std::string Framed(const std::string& record) {
  auto size = static_cast<std::uint32_t>(record.size());
  return std::string(reinterpret_cast<const char*>(&size), sizeof size) + record;
}

win32_impl::ByteWriter RecordHead(RequestKind kind, std::uint32_t target, UINT message, std::uint64_t wParam,
                                  std::int64_t lParam, Carriage carriage) {
  win32_impl::ByteWriter out;
  out.U8(static_cast<std::uint8_t>(kind));
  out.U32(target);
  out.U32(message);
  out.U64(wParam);
  out.I64(lParam);
  out.U8(static_cast<std::uint8_t>(carriage));
  return out;
}

std::string Record(RequestKind kind, std::uint32_t target, UINT message, std::uint64_t wParam, std::int64_t lParam) {
  return RecordHead(kind, target, message, wParam, lParam, Carriage::kNumbers).bytes();
}

std::string CopyDataRecord(RequestKind kind, std::uint32_t target, std::uint64_t tag, const std::string& payload) {
  win32_impl::ByteWriter out = RecordHead(kind, target, WM_COPYDATA, 0, 1, Carriage::kCopyData);
  out.U64(tag);
  out.Text(payload);
  return out.bytes();
}

std::string TextRecord(std::uint32_t target, UINT message, const std::wstring& text) {
  win32_impl::ByteWriter out = RecordHead(RequestKind::kSend, target, message, 0, 1, Carriage::kTextIn);
  out.U32(static_cast<std::uint32_t>(text.size()));
  for (wchar_t c : text) out.U32(static_cast<std::uint32_t>(c));
  return out.bytes();
}

std::string Patched(std::string bytes, size_t offset, const void* value, size_t size) {
  std::memcpy(bytes.data() + offset, value, size);
  return bytes;
}

// A connection made by hand to another process's listener, as a broken or hostile peer makes it.
class RawPeer {
 public:
  explicit RawPeer(pid_t pid) {
    std::string path =
        win32_impl::ListenerPath(win32_impl::WindowSessionFolder(), {pid, win32_impl::ProcessStartTime(pid)});
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), std::min(path.size() + 1, sizeof address.sun_path - 1));
    fd_.reset(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (connect(fd_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) fd_.reset();
  }

  bool connected() const { return fd_.valid(); }
  bool Send(const std::string& bytes) {
    return send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  void EndSending() { shutdown(fd_.get(), SHUT_WR); }

  // The error in the listener's reply (the record's first field), kDropped or kNoAnswer.
  DWORD Outcome() {
    std::optional<std::string> bytes = AllItSends();
    if (!bytes) return kNoAnswer;
    DWORD error = kDropped;
    if (bytes->size() >= 8) std::memcpy(&error, bytes->data() + 4, sizeof error);
    return error;
  }

  // The whole reply, decoded; false when it is cut short, damaged or late.
  bool Reply(win32_impl::WireReply& reply) {
    std::optional<std::string> bytes = AllItSends();
    std::uint32_t length = 0;
    if (!bytes || bytes->size() < sizeof length) return false;
    std::memcpy(&length, bytes->data(), sizeof length);
    return bytes->size() - sizeof length == length && win32_impl::DecodeReply(bytes->substr(sizeof length), reply);
  }

  // Whether the listener has closed the connection, looked at without waiting.
  bool DroppedByListener() {
    char byte = 0;
    ssize_t got = recv(fd_.get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN);
  }

 private:
  // What the listener sends until it closes the connection, as it does once it has replied;
  // nothing when it does not close in time.
  std::optional<std::string> AllItSends() {
    std::string bytes;
    Clock::time_point deadline = Clock::now() + 10s;
    for (;;) {
      pollfd readable{fd_.get(), POLLIN, 0};
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) <= 0) return std::nullopt;
      char chunk[65536];
      ssize_t got = recv(fd_.get(), chunk, sizeof chunk, 0);
      if (got <= 0) return bytes;
      bytes.append(chunk, static_cast<size_t>(got));
    }
  }

  win32_impl::UniqueFd fd_;
};

// Puts limits in place for this process while it lives.
class ScopedLimits {
 public:
  explicit ScopedLimits(const win32_standin::MessageLimits& limits)
      : previous_(win32_standin::SetMessageLimits(limits)) {}
  ~ScopedLimits() { win32_standin::SetMessageLimits(previous_); }

 private:
  win32_standin::MessageLimits previous_;
};

// Sends SIGCONT to a stopped child at the latest after the deadline, so that a test that waits on
// the child for ever ends with a failure instead of hanging.
class ContinueLater {
 public:
  ContinueLater(pid_t pid, std::chrono::seconds deadline)
      : thread_([this, pid, deadline] {
          std::unique_lock<std::mutex> lock(lock_);
          changed_.wait_for(lock, deadline, [this] { return released_; });
          kill(pid, SIGCONT);
        }) {}
  ~ContinueLater() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      released_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool released_ = false;
  std::thread thread_;
};

class Listener : public ::testing::Test {
 protected:
  // The child's window, once it is there.
  HWND StartListening(std::chrono::milliseconds requestTimeout, std::size_t maxPeers = 128,
                      std::size_t maxBufferedBytes = 256u << 20) {
    child_ = kit::ChildProcess::StartMode(
        "listening_window",
        {std::to_string(requestTimeout.count()), std::to_string(maxPeers), std::to_string(maxBufferedBytes)});
    HWND hwnd = nullptr;
    kit::WaitUntil([&] { return (hwnd = FindWindowW(L"ListeningWindow", L"Listening")) != nullptr; });
    return hwnd;
  }

  void CloseTheChild(HWND hwnd) {
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(child_->Wait(), 0);
  }

  kit::TempWorld world_;
  std::optional<kit::ChildProcess> child_;
};

TEST_F(Listener, ASlowPeerDoesNotHoldUpAnotherProcessesMessages) {
  HWND hwnd = StartListening(60s);
  ASSERT_NE(hwnd, nullptr);
  RawPeer slow(child_->pid());
  ASSERT_TRUE(slow.connected());
  std::string frame = Framed(CopyDataRecord(RequestKind::kSend, 0, 1, std::string(1000, 'p')));

  // The slow peer sends a byte of its request now and then, until the other message is answered
  // or it gives up.
  std::mutex lock;
  std::condition_variable answeredChanged;
  bool answered = false;
  bool gaveUp = false;
  std::thread trickle([&] {
    Clock::time_point giveUp = Clock::now() + 10s;
    std::unique_lock<std::mutex> guard(lock);
    for (size_t i = 0; !answered; ++i) {
      if (Clock::now() >= giveUp) {
        gaveUp = true;
        return;
      }
      slow.Send(frame.substr(i, 1));
      answeredChanged.wait_for(guard, 100ms, [&] { return answered; });
    }
  });

  std::string bytes(528, 'c');
  COPYDATASTRUCT data{7, static_cast<DWORD>(bytes.size()), bytes.data()};
  LRESULT result = SendMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  {
    std::lock_guard<std::mutex> guard(lock);
    answered = true;
  }
  answeredChanged.notify_all();
  trickle.join();
  EXPECT_EQ(result, 528 + 7);
  EXPECT_FALSE(gaveUp) << "the message waited until the slow peer gave up";
  CloseTheChild(hwnd);
}

TEST_F(Listener, APeerTooSlowWithItsRequestIsDropped) {
  HWND hwnd = StartListening(300ms);
  ASSERT_NE(hwnd, nullptr);
  std::string frame = Framed(CopyDataRecord(RequestKind::kSend, 0, 1, std::string(1000, 'p')));
  struct Case {
    const char* what;
    size_t bytesAtOnce;    // sent on connecting
    bool oneByteEachPoll;  // then one more byte each time the test looks
  } cases[] = {
      {"silent", 0, false},
      {"stops within the length", 2, false},
      {"stops within the record", 10, false},
      {"trickles", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawPeer peer(child_->pid());
    ASSERT_TRUE(peer.connected());
    peer.Send(frame.substr(0, c.bytesAtOnce));
    size_t sent = c.bytesAtOnce;
    EXPECT_TRUE(kit::WaitUntil(
        [&] {
          if (c.oneByteEachPoll && sent + 1 < frame.size()) peer.Send(frame.substr(sent++, 1));
          return peer.DroppedByListener();
        },
        10s, 50ms));
  }
  EXPECT_EQ(SendMessageW(hwnd, kEcho, 41, 0), 42);
  CloseTheChild(hwnd);
}

TEST_F(Listener, HostileRecordsAreRefusedAndTheProcessCarriesOn) {
  HWND hwnd = StartListening(5s);
  ASSERT_NE(hwnd, nullptr);
  auto window = static_cast<std::uint32_t>(reinterpret_cast<ULONG_PTR>(hwnd));
  DWORD thread = GetWindowThreadProcessId(hwnd, nullptr);
  const LPARAM bare = 0x5A5A5A5A;  // a pointer of this process, meaningless in the child
  std::string copyData = CopyDataRecord(RequestKind::kSend, window, 3, "abc");
  std::uint32_t longer = 1000;
  std::uint8_t unknown = 9;
  std::uint32_t huge = 0xFFFFFFFF;
  std::uint32_t announced = 100;
  struct Case {
    const char* what;
    std::string bytes;  // sent as they are, then the sending side is closed
    DWORD outcome;
  } cases[] = {
      {"empty frame", std::string(4, '\0'), kDropped},
      {"length past the largest frame", std::string(reinterpret_cast<const char*>(&huge), 4), kDropped},
      {"frame cut short", std::string(reinterpret_cast<const char*>(&announced), 4) + std::string(10, 'x'), kDropped},
      {"unknown kind", Framed(Patched(copyData, 0, &unknown, 1)), kDropped},
      {"unknown carriage", Framed(Patched(copyData, 25, &unknown, 1)), kDropped},
      {"payload longer than its record", Framed(Patched(copyData, 34, &longer, 4)), kDropped},
      {"record cut short", Framed(copyData.substr(0, copyData.size() - 1)), kDropped},
      {"text to set as a bare pointer", Framed(Record(RequestKind::kSend, window, WM_SETTEXT, 0, bare)),
       ERROR_INVALID_PARAMETER},
      {"buffer for the text as a bare pointer", Framed(Record(RequestKind::kSend, window, WM_GETTEXT, 16, bare)),
       ERROR_INVALID_PARAMETER},
      {"copy data as a bare pointer", Framed(Record(RequestKind::kSend, window, WM_COPYDATA, 0, bare)),
       ERROR_INVALID_PARAMETER},
      {"creation record", Framed(Record(RequestKind::kSend, window, WM_NCCREATE, 0, bare)), ERROR_INVALID_PARAMETER},
      {"posted text", Framed(Record(RequestKind::kPost, window, WM_SETTEXT, 0, bare)), ERROR_MESSAGE_SYNC_ONLY},
      {"posted creation record", Framed(Record(RequestKind::kPost, window, WM_NCCREATE, 0, bare)),
       ERROR_INVALID_PARAMETER},
      {"copy data posted to the thread", Framed(Record(RequestKind::kPostThread, thread, WM_COPYDATA, 0, bare)),
       ERROR_MESSAGE_SYNC_ONLY},
      {"notified copy data", Framed(CopyDataRecord(RequestKind::kNotify, window, 3, "abc")), ERROR_MESSAGE_SYNC_ONLY},
      {"text asked into a huge buffer",
       Framed(
           RecordHead(RequestKind::kSend, window, WM_GETTEXT, std::uint64_t{1} << 40, 1, Carriage::kTextOut).bytes()),
       ERROR_INVALID_PARAMETER},
      {"text carried with a message that has none", Framed(TextRecord(window, kEcho, L"x")), ERROR_INVALID_PARAMETER},
      {"text for a window that is gone", Framed(TextRecord(0x7FFFFFFE, WM_SETTEXT, L"x")), ERROR_INVALID_WINDOW_HANDLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawPeer peer(child_->pid());
    ASSERT_TRUE(peer.connected());
    peer.Send(c.bytes);
    peer.EndSending();
    EXPECT_EQ(peer.Outcome(), c.outcome);
    EXPECT_EQ(SendMessageW(hwnd, kEcho, 41, 0), 42);  // still there, still answering
  }
  wchar_t title[16] = {};
  EXPECT_EQ(GetWindowTextW(hwnd, title, 16), 9);
  EXPECT_STREQ(title, L"Listening");
  CloseTheChild(hwnd);
}

TEST_F(Listener, SendersGiveUpOnAProcessThatStopped) {
  HWND hwnd = StartListening(5s);
  ASSERT_NE(hwnd, nullptr);
  win32_standin::MessageLimits shortened;
  shortened.sendTimeout = 300ms;
  shortened.replyTimeout = 300ms;
  std::string large(32u << 20, 'L');  // more than the connection holds unread
  COPYDATASTRUCT largeData{1, static_cast<DWORD>(large.size()), large.data()};
  std::wstring text(8, L'#');
  struct Case {
    const char* what;
    std::function<LRESULT()> call;
  } cases[] = {
      {"sent, the answer never comes", [&] { return SendMessageW(hwnd, kEcho, 41, 0); }},
      {"the payload is never taken",
       [&] { return SendMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&largeData)); }},
      {"the text never comes",
       [&] { return SendMessageW(hwnd, WM_GETTEXT, 8, reinterpret_cast<LPARAM>(text.data())); }},
      {"posted, the post is never acknowledged", [&] { return static_cast<LRESULT>(PostMessageW(hwnd, kEcho, 0, 0)); }},
  };
  {
    ScopedLimits limits(shortened);
    child_->Kill(SIGSTOP);
    ContinueLater watchdog(child_->pid(), 20s);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SetLastError(ERROR_SUCCESS);
      EXPECT_EQ(c.call(), 0);
      EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    }
  }
  EXPECT_EQ(text, std::wstring(8, L'#'));
  EXPECT_EQ(SendMessageW(hwnd, kEcho, 41, 0), 42);  // running again
  CloseTheChild(hwnd);
}

TEST_F(Listener, AFloodOfSilentPeersDoesNotShutOutASender) {
  HWND hwnd = StartListening(60s, 4);
  ASSERT_NE(hwnd, nullptr);
  std::vector<RawPeer> silent;
  for (int i = 0; i < 12; ++i) silent.emplace_back(child_->pid());
  for (RawPeer& peer : silent) ASSERT_TRUE(peer.connected());
  // Long before the silent peers' time is up, they make room for one that has something to say.
  EXPECT_EQ(SendMessageW(hwnd, kEcho, 41, 0), 42);
  EXPECT_TRUE(kit::WaitUntil([&] { return silent.front().DroppedByListener(); }));
  CloseTheChild(hwnd);
}

TEST_F(Listener, UnfinishedRequestsTogetherHoldNoMoreThanTheirShare) {
  HWND hwnd = StartListening(60s, 128, 1u << 20);
  ASSERT_NE(hwnd, nullptr);
  std::string large = Framed(CopyDataRecord(RequestKind::kSend, 0, 1, std::string(2u << 20, 'p')));
  RawPeer first(child_->pid());
  RawPeer second(child_->pid());
  ASSERT_TRUE(first.Send(large.substr(0, 256u << 10)));
  ASSERT_TRUE(kit::WaitUntil([&] { return SendMessageW(hwnd, kEcho, 1, 0) == 2; }));  // the first is taken in
  second.Send(large.substr(0, 900u << 10));
  EXPECT_TRUE(kit::WaitUntil([&] { return second.DroppedByListener(); }));
  EXPECT_FALSE(first.DroppedByListener());
  EXPECT_EQ(SendMessageW(hwnd, kEcho, 41, 0), 42);
  CloseTheChild(hwnd);
}

TEST_F(Listener, AnAnswerInHandStillLeavesWhenItsProcessEnds) {
  child_ = kit::ChildProcess::StartMode("answer_then_end");
  HWND hwnd = nullptr;
  ASSERT_TRUE(kit::WaitUntil([&] { return (hwnd = FindWindowW(L"EndingWindow", L"Ending")) != nullptr; }));
  RawPeer peer(child_->pid());
  ASSERT_TRUE(peer.connected());
  const std::size_t size = win32_standin::kMaxCarriedText;
  auto window = static_cast<std::uint32_t>(reinterpret_cast<ULONG_PTR>(hwnd));
  ASSERT_TRUE(
      peer.Send(Framed(RecordHead(RequestKind::kSend, window, WM_GETTEXT, size, 1, Carriage::kTextOut).bytes())));
  // Unread, the reply fills the connection, so the process is on its way out while the listener
  // still holds most of it.
  EXPECT_TRUE(kit::WaitUntil([&] { return !IsWindow(hwnd); }));
  win32_impl::WireReply reply;
  ASSERT_TRUE(peer.Reply(reply));
  EXPECT_EQ(reply.error, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(reply.result, static_cast<LRESULT>(size - 1));
  EXPECT_EQ(reply.text, std::wstring(size - 1, L'z'));
  EXPECT_EQ(child_->Wait(), 0);
}

}  // namespace
