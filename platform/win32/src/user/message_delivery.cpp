#include "internal/message_delivery.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "internal/window_table.h"
#include "internal/window_wire.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

// A listener answers a post at once; this only guards against a process that stopped in its tracks.
constexpr int kReplyTimeoutMs = 5000;

// The reply to a request that needs no handling by the target thread.
DWORD Request(const std::string& path, const WireRequest& request, DWORD unreachable) {
  int fd = ConnectToListener(path, kReplyTimeoutMs);
  if (fd < 0) return unreachable;
  std::string bytes;
  WireReply reply;
  bool answered = WriteFrame(fd, EncodeRequest(request)) && ReadFrame(fd, bytes) && DecodeReply(bytes, reply);
  close(fd);
  return answered ? reply.error : unreachable;
}

WireRequest MakeRequest(RequestKind kind, std::uint32_t target, UINT message, WPARAM wParam, LPARAM lParam) {
  WireRequest request;
  request.kind = kind;
  request.target = target;
  request.message = message;
  request.wParam = wParam;
  request.lParam = lParam;
  return request;
}

std::shared_ptr<SentMessage> MakeSent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto sent = std::make_shared<SentMessage>();
  sent->hwnd = hwnd;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  return sent;
}

LRESULT SendToOtherThread(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam) {
  struct Outcome {
    std::atomic<bool> done{false};
    bool delivered = false;
    LRESULT result = 0;
  };
  auto outcome = std::make_shared<Outcome>();
  std::shared_ptr<ThreadQueue> self = CurrentQueue();
  auto sent = MakeSent(window.hwnd, message, wParam, lParam);
  sent->done = [outcome, self](bool delivered, LRESULT result) {
    outcome->delivered = delivered;
    outcome->result = result;
    outcome->done.store(true, std::memory_order_release);
    self->Wake();
  };
  AcceptSent(std::move(sent));  // a refusal finishes the message at once
  while (!outcome->done.load(std::memory_order_acquire)) {
    HandleSentMessages(*self);
    if (outcome->done.load(std::memory_order_acquire)) break;
    self->Wait(Clock::time_point::max());
  }
  if (!outcome->delivered) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return outcome->result;
}

LRESULT SendToOtherProcess(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam) {
  WireRequest request = MakeRequest(RequestKind::kSend, ToNumber(window.hwnd), message, wParam, lParam);
  if (message == WM_COPYDATA && lParam != 0) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data->cbData > kMaxCopyData || (data->cbData > 0 && !data->lpData)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    request.hasCopyData = true;
    request.copyDataTag = data->dwData;
    request.copyData.assign(static_cast<const char*>(data->lpData), data->cbData);
    request.lParam = 0;
  }
  int fd = ConnectToListener(ListenerPath(window.folder, window.record.process), kReplyTimeoutMs);
  if (fd < 0) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WireReply reply{ERROR_INVALID_WINDOW_HANDLE, 0};
  if (WriteFrame(fd, EncodeRequest(request))) {
    // The reply comes when the other thread has handled the message; meanwhile this thread
    // handles what is sent to its own windows.
    std::shared_ptr<ThreadQueue> self = CurrentQueue();
    for (;;) {
      HandleSentMessages(*self);
      if (self->Wait(Clock::time_point::max(), fd)) break;
    }
    std::string bytes;
    if (!ReadFrame(fd, bytes) || !DecodeReply(bytes, reply)) reply = {ERROR_INVALID_WINDOW_HANDLE, 0};
  }
  close(fd);
  if (reply.error != ERROR_SUCCESS) SetLastError(reply.error);
  return reply.result;
}

void HandleSent(SentMessage& sent) {
  std::shared_ptr<Window> window = FindLocalWindow(sent.hwnd);
  if (!window || window->threadId != CurrentThreadId()) {
    sent.Finish(false, 0);
    return;
  }
  LPARAM lParam = sent.lParam;
  COPYDATASTRUCT copy{};
  if (sent.hasCopyData) {
    copy.dwData = sent.copyDataTag;
    copy.cbData = static_cast<DWORD>(sent.copyData.size());
    copy.lpData = sent.copyData.empty() ? nullptr : sent.copyData.data();
    lParam = reinterpret_cast<LPARAM>(&copy);
  }
  LRESULT result = CallLocalWindow(sent.hwnd, sent.message, sent.wParam, lParam);
  sent.Finish(true, result);
}

}  // namespace

DWORD AcceptPost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Under the table's lock, so that nothing is queued for a window after its removal has dropped
  // what was queued for it.
  WindowTable& table = WindowTable::Get();
  std::lock_guard<std::mutex> guard(table.lock);
  auto found = table.windows.find(hwnd);
  if (found == table.windows.end()) return ERROR_INVALID_WINDOW_HANDLE;
  std::shared_ptr<ThreadQueue> queue = FindQueue(found->second->threadId);
  if (!queue) return ERROR_INVALID_WINDOW_HANDLE;
  return queue->Post(MSG{hwnd, message, wParam, lParam, MessageTime(), {0, 0}});
}

DWORD AcceptThreadPost(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> queue = FindQueue(threadId);
  if (!queue) return ERROR_INVALID_THREAD_ID;
  return queue->Post(MSG{nullptr, message, wParam, lParam, MessageTime(), {0, 0}});
}

DWORD AcceptSent(std::shared_ptr<SentMessage> message) {
  WindowTable& table = WindowTable::Get();
  std::lock_guard<std::mutex> guard(table.lock);
  auto found = table.windows.find(message->hwnd);
  if (found == table.windows.end()) return ERROR_INVALID_WINDOW_HANDLE;
  std::shared_ptr<ThreadQueue> queue = FindQueue(found->second->threadId);
  if (!queue) return ERROR_INVALID_WINDOW_HANDLE;
  return queue->Send(std::move(message));
}

bool PostToWindow(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD error = window.local
                    ? AcceptPost(window.hwnd, message, wParam, lParam)
                    : Request(ListenerPath(window.folder, window.record.process),
                              MakeRequest(RequestKind::kPost, ToNumber(window.hwnd), message, wParam, lParam),
                              ERROR_INVALID_WINDOW_HANDLE);
  if (error != ERROR_SUCCESS) SetLastError(error);
  return error == ERROR_SUCCESS;
}

bool PostToThread(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD error = ERROR_INVALID_THREAD_ID;
  if (FindQueue(threadId)) {
    error = AcceptThreadPost(threadId, message, wParam, lParam);
  } else if (pid_t pid = ProcessOfThread(threadId); pid > 0 && pid != getpid()) {
    ProcessIdentity process{pid, ProcessStartTime(pid)};
    error = Request(ListenerPath(WindowSessionFolder(), process),
                    MakeRequest(RequestKind::kPostThread, threadId, message, wParam, lParam), ERROR_INVALID_THREAD_ID);
  }
  if (error != ERROR_SUCCESS) SetLastError(error);
  return error == ERROR_SUCCESS;
}

LRESULT SendToWindow(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window.OnCallingThread()) return CallLocalWindow(window.hwnd, message, wParam, lParam);
  if (window.local) return SendToOtherThread(window, message, wParam, lParam);
  return SendToOtherProcess(window, message, wParam, lParam);
}

void NotifyWindow(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window.OnCallingThread()) {
    CallLocalWindow(window.hwnd, message, wParam, lParam);
  } else if (window.local) {
    AcceptSent(MakeSent(window.hwnd, message, wParam, lParam));
  } else {
    Request(ListenerPath(window.folder, window.record.process),
            MakeRequest(RequestKind::kNotify, ToNumber(window.hwnd), message, wParam, lParam), ERROR_SUCCESS);
  }
}

void NotifyWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRef window;
  if (ResolveWindow(hwnd, window)) NotifyWindow(window, message, wParam, lParam);
}

void HandleSentMessages(ThreadQueue& queue) {
  while (std::shared_ptr<SentMessage> sent = queue.TakeSent()) HandleSent(*sent);
}

LRESULT CallLocalWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  {
    WindowTable& table = WindowTable::Get();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.windows.find(hwnd);
    if (found != table.windows.end()) proc = found->second->proc;
  }
  if (!proc) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return proc(hwnd, message, wParam, lParam);
}

}  // namespace win32_impl
