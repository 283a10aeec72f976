#include "internal/window_listener.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "internal/message_delivery.h"
#include "internal/window_session.h"
#include "internal/window_table.h"
#include "internal/window_wire.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

// How long a connected peer may take to deliver its request.
constexpr int kRequestTimeoutMs = 2000;

struct Listener {
  std::mutex lock;
  std::string folder;
  std::string path;
  int socket = -1;
  int stop = -1;
  std::thread thread;
  std::set<std::string> folders;  // every session this process has had windows in
  bool exitHookInstalled = false;
};

Listener& TheListener() {
  static Listener* listener = new Listener;  // used by the exit hook after static destruction began
  return *listener;
}

void Reply(int fd, DWORD error, LRESULT result) {
  WriteFrame(fd, EncodeReply(WireReply{error, result}));
  close(fd);
}

bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

std::shared_ptr<SentMessage> ToSent(const WireRequest& request) {
  auto sent = std::make_shared<SentMessage>();
  sent->hwnd = ToHandle(request.target);
  sent->message = request.message;
  sent->wParam = request.wParam;
  sent->lParam = request.lParam;
  sent->hasCopyData = request.hasCopyData;
  sent->copyDataTag = request.copyDataTag;
  sent->copyData = request.copyData;
  return sent;
}

void Serve(int fd) {
  std::string bytes;
  WireRequest request;
  if (!SameUser(fd) || !ReadFrame(fd, bytes) || !DecodeRequest(bytes, request)) {
    close(fd);
    return;
  }
  switch (request.kind) {
    case RequestKind::kPost:
      Reply(fd, AcceptPost(ToHandle(request.target), request.message, request.wParam, request.lParam), 0);
      return;
    case RequestKind::kPostThread:
      Reply(fd, AcceptThreadPost(request.target, request.message, request.wParam, request.lParam), 0);
      return;
    case RequestKind::kNotify:
      Reply(fd, AcceptSent(ToSent(request)), 0);
      return;
    case RequestKind::kSend: {
      // The reply goes out from the window's thread once it has handled the message.
      auto sent = ToSent(request);
      sent->done = [fd](bool delivered, LRESULT result) {
        Reply(fd, delivered ? ERROR_SUCCESS : ERROR_INVALID_WINDOW_HANDLE, result);
      };
      AcceptSent(std::move(sent));
      return;
    }
  }
  close(fd);
}

void Run(int socket, int stop) {
  for (;;) {
    pollfd fds[2] = {{socket, POLLIN, 0}, {stop, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    int fd = accept4(socket, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    SetReadTimeout(fd, kRequestTimeoutMs);
    Serve(fd);
  }
}

void StopLocked(Listener& listener) {
  if (listener.socket < 0) return;
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t ignored = write(listener.stop, &one, sizeof one);
  listener.thread.join();
  close(listener.socket);
  close(listener.stop);
  unlink(listener.path.c_str());
  listener.socket = -1;
  listener.stop = -1;
  listener.folder.clear();
}

// At exit: the socket goes and this process's windows and attachments leave every session.
void LeaveSessions() {
  Listener& listener = TheListener();
  std::set<std::string> folders;
  {
    std::lock_guard<std::mutex> guard(listener.lock);
    StopLocked(listener);
    folders.swap(listener.folders);
  }
  ProcessIdentity self = CurrentProcessIdentity();
  for (const std::string& folder : folders) {
    if (access(folder.c_str(), F_OK) != 0) continue;  // a test's world already removed
    ChangeSession(folder, [&](SessionState& state) {
      std::vector<std::uint32_t> mine;
      for (const WindowRecord& window : state.windows) {
        if (window.process == self) mine.push_back(window.handle);
      }
      for (std::uint32_t handle : mine) state.Remove(handle);
      std::vector<InputAttachment> kept;
      for (const InputAttachment& attachment : state.attachments) {
        if (!(attachment.processA == self) && !(attachment.processB == self)) kept.push_back(attachment);
      }
      state.attachments.swap(kept);
    });
  }
}

int MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  unlink(path.c_str());  // left by an earlier listener of this very process
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || chmod(path.c_str(), 0600) != 0 ||
      listen(fd, 64) != 0) {
    close(fd);
    unlink(path.c_str());
    return -1;
  }
  return fd;
}

}  // namespace

bool ListenInSessionFolder(const std::string& folder) {
  Listener& listener = TheListener();
  std::lock_guard<std::mutex> guard(listener.lock);
  listener.folders.insert(folder);
  if (!listener.exitHookInstalled) {
    std::atexit(LeaveSessions);
    listener.exitHookInstalled = true;
  }
  if (listener.socket >= 0 && listener.folder == folder) return true;
  StopLocked(listener);
  std::string path = ListenerPath(folder, CurrentProcessIdentity());
  int socket = MakeSocket(path);
  if (socket < 0) return false;
  int stop = eventfd(0, EFD_CLOEXEC);
  if (stop < 0) {
    close(socket);
    unlink(path.c_str());
    return false;
  }
  listener.folder = folder;
  listener.path = path;
  listener.socket = socket;
  listener.stop = stop;
  listener.thread = std::thread(Run, socket, stop);
  return true;
}

}  // namespace win32_impl
