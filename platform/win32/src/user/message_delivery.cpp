#include "internal/user/message_delivery.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cwchar>
#include <optional>
#include <string>

#include "internal/user/message_limits.h"
#include "internal/user/window_table.h"
#include "internal/user/window_text.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

WireRequest MakeRequest(RequestKind kind, std::uint32_t target, UINT message, WPARAM wParam, LPARAM lParam) {
  WireRequest request;
  request.kind = kind;
  request.target = target;
  request.message = message;
  request.wParam = wParam;
  request.lParam = lParam;
  return request;
}

// Puts copies of what the message points to in place of its pointers; the Windows error when it
// cannot travel.
DWORD PackParameters(const std::wstring& windowClass, WireRequest& request) {
  CarriedParameters& carried = request.carried;
  carried.carriage = CarriageOf(request.message, request.wParam, windowClass);
  LPARAM pointer = request.lParam;
  switch (carried.carriage) {
    case Carriage::kNumbers:
      return ERROR_SUCCESS;
    case Carriage::kRefused:
      return ERROR_INVALID_PARAMETER;
    case Carriage::kCopyData:
      if (pointer) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(pointer);
        if (data->cbData > kMaxCopyData || (data->cbData > 0 && !data->lpData)) return ERROR_INVALID_PARAMETER;
        carried.copyDataTag = data->dwData;
        carried.copyData.assign(static_cast<const char*>(data->lpData), data->cbData);
      }
      break;
    case Carriage::kTextIn:
      if (pointer) {
        const auto* text = reinterpret_cast<const wchar_t*>(pointer);
        std::size_t length = wcsnlen(text, win32_standin::kMaxCarriedText + 1);
        if (length > win32_standin::kMaxCarriedText) return ERROR_INVALID_PARAMETER;
        carried.text.assign(text, length);
      }
      break;
    case Carriage::kTextOut:
      request.wParam = std::min<WPARAM>(request.wParam, win32_standin::kMaxCarriedText);
      break;
  }
  request.lParam = pointer ? 1 : 0;
  return ERROR_SUCCESS;
}

// The failure of a broken exchange: the time-out, or the error of an unreachable target.
DWORD ExchangeFailure(DWORD unreachable) { return errno == ETIMEDOUT ? ERROR_TIMEOUT : unreachable; }

// How long a send may take: the caller's bound (none: the process's limits) and whether the
// calling thread handles what is sent to its own windows while it waits.
struct SendBounds {
  std::optional<Deadline> until;
  bool handleSent = true;
};

// One request to the listener at path and its reply: 0 or the Windows error. A send's reply
// comes when the other thread has handled the message; meanwhile this thread handles what is
// sent to its own windows, unless the bounds say otherwise.
DWORD Exchange(const std::string& path, const WireRequest& request, DWORD unreachable, WireReply& reply,
               const SendBounds& bounds = SendBounds()) {
  win32_standin::MessageLimits limits = CurrentMessageLimits();
  Deadline handOver = std::min(Clock::now() + limits.sendTimeout, bounds.until.value_or(Deadline::max()));
  UniqueFd fd = ConnectToListener(path, handOver);
  if (!fd || !WriteFrame(fd.get(), EncodeRequest(request), handOver)) return ExchangeFailure(unreachable);
  if (IsSend(request.kind)) {
    Deadline handled = bounds.until.value_or(Clock::now() + limits.replyTimeout);
    std::shared_ptr<ThreadQueue> self = CurrentQueue();
    for (;;) {
      if (bounds.handleSent) HandleSentMessages(*self);
      if (self->Wait(handled, fd.get())) break;
      if (Clock::now() >= handled) return ERROR_TIMEOUT;
    }
    handOver = Clock::now() + limits.sendTimeout;
  }
  std::string bytes;
  if (!ReadFrame(fd.get(), bytes, handOver)) return ExchangeFailure(unreachable);
  if (!DecodeReply(bytes, reply)) return unreachable;
  return reply.error;
}

// A post or notification to another process: only plain numbers outlive the call.
DWORD PostToOtherProcess(const std::string& path, const std::wstring& windowClass, WireRequest request,
                         DWORD unreachable) {
  Carriage carriage = CarriageOf(request.message, request.wParam, windowClass);
  if (carriage == Carriage::kRefused) return ERROR_INVALID_PARAMETER;
  if (!CanBePosted(carriage)) return ERROR_MESSAGE_SYNC_ONLY;
  WireReply reply;
  return Exchange(path, request, unreachable, reply);
}

std::shared_ptr<SentMessage> MakeSent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto sent = std::make_shared<SentMessage>();
  sent->hwnd = hwnd;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  return sent;
}

// Hands the message to its window's thread and waits until the thread has handled it or the
// bounds' deadline has passed: 0 with the result, ERROR_TIMEOUT, or ERROR_INVALID_WINDOW_HANDLE
// when it never can be handled.
DWORD HandOverAndWait(std::shared_ptr<SentMessage> sent, const SendBounds& bounds, LRESULT& result,
                      std::wstring& textBack) {
  struct Outcome {
    std::atomic<bool> done{false};
    bool delivered = false;
    LRESULT result = 0;
    std::wstring text;
  };
  auto outcome = std::make_shared<Outcome>();  // outlives a wait that timed out
  std::shared_ptr<ThreadQueue> self = CurrentQueue();
  sent->done = [outcome, self](bool delivered, LRESULT answer, const std::wstring& text) {
    outcome->delivered = delivered;
    outcome->result = answer;
    outcome->text = text;
    outcome->done.store(true, std::memory_order_release);
    self->Wake();
  };
  AcceptSent(std::move(sent));  // a refusal finishes the message at once
  const Deadline until = bounds.until.value_or(Deadline::max());
  while (!outcome->done.load(std::memory_order_acquire)) {
    if (bounds.handleSent) HandleSentMessages(*self);
    if (outcome->done.load(std::memory_order_acquire)) break;
    if (Clock::now() >= until) return ERROR_TIMEOUT;
    self->Wait(until);
  }
  if (!outcome->delivered) return ERROR_INVALID_WINDOW_HANDLE;
  result = outcome->result;
  textBack = outcome->text;
  return ERROR_SUCCESS;
}

LRESULT SendToOtherThread(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  std::wstring textBack;
  DWORD error = HandOverAndWait(MakeSent(window.hwnd, message, wParam, lParam), SendBounds(), result, textBack);
  if (error != ERROR_SUCCESS) SetLastError(error);
  return result;
}

// The class of a window of this process; empty when it is gone.
std::wstring LocalWindowClass(HWND hwnd) {
  WindowTable& table = WindowTable::Get();
  std::lock_guard<std::mutex> guard(table.lock);
  auto found = table.windows.find(hwnd);
  if (found == table.windows.end() || !found->second->windowClass) return std::wstring();
  return found->second->windowClass->name;
}

// Whether the thread of a window of this process is hung (SMTO_ABORTIFHUNG); a window or thread
// that is gone is not.
bool IsWindowThreadHung(HWND hwnd) {
  std::shared_ptr<Window> window = FindLocalWindow(hwnd);
  std::shared_ptr<ThreadQueue> queue = window ? FindQueue(window->threadId) : nullptr;
  return queue && queue->IsHung(CurrentMessageLimits().hungAfter);
}

// A send to another process: 0 with the window's result, or the Windows error.
DWORD ExchangeSend(const WindowRef& window, RequestKind kind, UINT message, WPARAM wParam, LPARAM lParam,
                   const SendBounds& bounds, LRESULT& result) {
  WireRequest request = MakeRequest(kind, ToNumber(window.hwnd), message, wParam, lParam);
  DWORD error = PackParameters(window.record.className, request);
  WireReply reply;
  if (error == ERROR_SUCCESS) {
    error = Exchange(ListenerPath(window.folder, window.record.process), request, ERROR_INVALID_WINDOW_HANDLE, reply,
                     bounds);
  }
  if (error != ERROR_SUCCESS) return error;
  // As many characters as the sender's buffer holds, with the terminator; the count copied.
  result = request.carried.carriage == Carriage::kTextOut
               ? CopyText(reply.text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(request.wParam))
               : reply.result;
  return ERROR_SUCCESS;
}

LRESULT SendToOtherProcess(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  DWORD error = ExchangeSend(window, RequestKind::kSend, message, wParam, lParam, SendBounds(), result);
  if (error != ERROR_SUCCESS) SetLastError(error);
  return result;
}

// A send to another thread of this process that waits until the bounds' deadline. The window
// handles copies of what the message points to, so a handling after the time-out never reaches
// into the caller's memory.
DWORD SendToOtherThreadWithin(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam,
                              const SendBounds& bounds, LRESULT& result) {
  WireRequest packed = MakeRequest(RequestKind::kSend, ToNumber(window.hwnd), message, wParam, lParam);
  DWORD error = PackParameters(LocalWindowClass(window.hwnd), packed);
  if (error != ERROR_SUCCESS) return error;
  const Carriage carriage = packed.carried.carriage;
  auto sent = MakeSent(window.hwnd, message, packed.wParam, packed.lParam);
  sent->carried = std::move(packed.carried);
  std::wstring textBack;
  error = HandOverAndWait(std::move(sent), bounds, result, textBack);
  if (error != ERROR_SUCCESS) return error;
  if (carriage == Carriage::kTextOut) {
    result = CopyText(textBack, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(packed.wParam));
  }
  return ERROR_SUCCESS;
}

// Points the parameters at the copies that travelled, calls the window and keeps the text a
// kTextOut message's window wrote for the reply.
LRESULT CallWithCarried(SentMessage& sent) {
  CarriedParameters& carried = sent.carried;
  LPARAM lParam = sent.lParam;
  COPYDATASTRUCT copy{};
  std::wstring buffer;
  switch (carried.carriage) {
    case Carriage::kCopyData:
      copy.dwData = carried.copyDataTag;
      copy.cbData = static_cast<DWORD>(carried.copyData.size());
      copy.lpData = carried.copyData.empty() ? nullptr : carried.copyData.data();
      if (lParam) lParam = reinterpret_cast<LPARAM>(&copy);
      break;
    case Carriage::kTextIn:
      if (lParam) lParam = reinterpret_cast<LPARAM>(carried.text.c_str());
      break;
    case Carriage::kTextOut:
      buffer.assign(sent.wParam, L'\0');
      if (lParam) lParam = reinterpret_cast<LPARAM>(buffer.data());
      break;
    case Carriage::kNumbers:
    case Carriage::kRefused:
      break;
  }
  LRESULT result = CallLocalWindow(sent.hwnd, sent.message, sent.wParam, lParam);
  if (carried.carriage == Carriage::kTextOut) carried.text = buffer.substr(0, buffer.find(L'\0'));
  return result;
}

void HandleSent(SentMessage& sent) {
  std::shared_ptr<Window> window = FindLocalWindow(sent.hwnd);
  if (!window || window->threadId != CurrentThreadId()) {
    sent.Finish(false, 0);
    return;
  }
  LRESULT result = CallWithCarried(sent);
  sent.Finish(true, result);
}


// Whether another process's request holds everything its message points to: 0 or the error.
DWORD Admit(const WireRequest& request) {
  std::wstring windowClass =
      request.kind == RequestKind::kPostThread ? std::wstring() : LocalWindowClass(ToHandle(request.target));
  Carriage needed = CarriageOf(request.message, request.wParam, windowClass);
  if (needed == Carriage::kRefused) return ERROR_INVALID_PARAMETER;
  if (!IsSend(request.kind)) {
    return CanBePosted(needed) && request.carried.carriage == Carriage::kNumbers ? ERROR_SUCCESS
                                                                                 : ERROR_MESSAGE_SYNC_ONLY;
  }
  if (request.carried.carriage != needed) return ERROR_INVALID_PARAMETER;
  bool textOutFits = needed != Carriage::kTextOut || request.wParam <= win32_standin::kMaxCarriedText;
  return textOutFits ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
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
  // A refused message stays with the caller's argument and is finished after the lock is left.
  WindowTable& table = WindowTable::Get();
  std::lock_guard<std::mutex> guard(table.lock);
  auto found = table.windows.find(message->hwnd);
  if (found == table.windows.end()) return ERROR_INVALID_WINDOW_HANDLE;
  std::shared_ptr<ThreadQueue> queue = FindQueue(found->second->threadId);
  if (!queue) return ERROR_INVALID_WINDOW_HANDLE;
  return queue->Send(message);
}

void AcceptFromOtherProcess(WireRequest request, std::function<void(const WireReply&)> answer) {
  HWND hwnd = ToHandle(request.target);
  DWORD error = Admit(request);
  if (error == ERROR_SUCCESS) {
    switch (request.kind) {
      case RequestKind::kPost:
        error = AcceptPost(hwnd, request.message, request.wParam, request.lParam);
        break;
      case RequestKind::kPostThread:
        error = AcceptThreadPost(request.target, request.message, request.wParam, request.lParam);
        break;
      case RequestKind::kNotify:
        error = AcceptSent(MakeSent(hwnd, request.message, request.wParam, request.lParam));
        break;
      case RequestKind::kSendIfResponsive:
        if (IsWindowThreadHung(hwnd)) {
          error = ERROR_TIMEOUT;
          break;
        }
        [[fallthrough]];
      case RequestKind::kSend: {
        auto sent = MakeSent(hwnd, request.message, request.wParam, request.lParam);
        sent->carried = std::move(request.carried);
        sent->done = [answer](bool delivered, LRESULT result, const std::wstring& textBack) {
          answer(WireReply{delivered ? ERROR_SUCCESS : ERROR_INVALID_WINDOW_HANDLE, result, textBack});
        };
        std::shared_ptr<SentMessage> kept = sent;  // so that a refusal is answered with its own error
        error = AcceptSent(std::move(sent));
        if (error == ERROR_SUCCESS) return;
        kept->done = nullptr;
        break;
      }
    }
  }
  answer(WireReply{error, 0, std::wstring()});
}

bool PostToWindow(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD error =
      window.local ? AcceptPost(window.hwnd, message, wParam, lParam)
                   : PostToOtherProcess(ListenerPath(window.folder, window.record.process), window.record.className,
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
    error = PostToOtherProcess(ListenerPath(WindowSessionFolder(), process), std::wstring(),
                               MakeRequest(RequestKind::kPostThread, threadId, message, wParam, lParam),
                               ERROR_INVALID_THREAD_ID);
  }
  if (error != ERROR_SUCCESS) SetLastError(error);
  return error == ERROR_SUCCESS;
}

LRESULT SendToWindow(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window.OnCallingThread()) return CallLocalWindow(window.hwnd, message, wParam, lParam);
  if (window.local) return SendToOtherThread(window, message, wParam, lParam);
  return SendToOtherProcess(window, message, wParam, lParam);
}

DWORD SendToWindowWithin(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                         UINT timeoutMs, LRESULT& result) {
  if (window.OnCallingThread()) {
    result = CallLocalWindow(window.hwnd, message, wParam, lParam);
    return ERROR_SUCCESS;
  }
  SendBounds bounds{Clock::now() + std::chrono::milliseconds(timeoutMs), (flags & SMTO_BLOCK) == 0};
  const bool abortIfHung = (flags & SMTO_ABORTIFHUNG) != 0;
  if (window.local) {
    if (abortIfHung && IsWindowThreadHung(window.hwnd)) return ERROR_TIMEOUT;
    return SendToOtherThreadWithin(window, message, wParam, lParam, bounds, result);
  }
  return ExchangeSend(window, abortIfHung ? RequestKind::kSendIfResponsive : RequestKind::kSend, message, wParam,
                      lParam, bounds, result);
}

void NotifyWindow(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window.OnCallingThread()) {
    CallLocalWindow(window.hwnd, message, wParam, lParam);
  } else if (window.local) {
    AcceptSent(MakeSent(window.hwnd, message, wParam, lParam));
  } else {
    PostToOtherProcess(ListenerPath(window.folder, window.record.process), window.record.className,
                       MakeRequest(RequestKind::kNotify, ToNumber(window.hwnd), message, wParam, lParam),
                       ERROR_SUCCESS);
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
