#include "internal/user/window_listener.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "internal/kernel/posix_io.h"
#include "internal/user/message_delivery.h"
#include "internal/user/message_limits.h"
#include "internal/user/window_session.h"
#include "internal/user/window_table.h"
#include "internal/user/window_wire.h"

namespace win32_impl {
namespace {

using Clock = std::chrono::steady_clock;

// Replies that windows' threads hand to the listener's thread, and the request to stop. Shared
// with the replies still to come, so a window that answers after the listener stopped finds it
// closed instead of gone.
class Outbox {
 public:
  Outbox() : wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  bool valid() const { return wake_.valid(); }
  int wakeFd() const { return wake_.get(); }

  // Taken until the listener has taken its last replies, so that a message handled just before
  // the process ends is still answered.
  void Put(std::uint64_t peer, std::string frame) {
    std::lock_guard<std::mutex> guard(lock_);
    if (closed_) return;
    replies_.emplace_back(peer, std::move(frame));
    Wake();
  }

  void Stop() {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
    Wake();
  }

  // The replies so far; false once the listener is to stop, and then these are the last ones.
  bool Take(std::vector<std::pair<std::uint64_t, std::string>>& replies) {
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t ignored = read(wake_.get(), &count, sizeof count);
    std::lock_guard<std::mutex> guard(lock_);
    replies.swap(replies_);
    closed_ = stopping_;
    return !stopping_;
  }

 private:
  void Wake() {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t ignored = write(wake_.get(), &one, sizeof one);
  }

  const UniqueFd wake_;
  std::mutex lock_;
  bool stopping_ = false;
  bool closed_ = false;
  std::vector<std::pair<std::uint64_t, std::string>> replies_;
};

// One connection from another process: its request comes in, then its reply goes out.
struct Peer {
  enum class Stage { kRequest, kHandling, kReply };

  UniqueFd fd;
  std::uint64_t id = 0;
  Stage stage = Stage::kRequest;
  Clock::time_point deadline;  // for the whole request, then for the whole reply
  FrameCollector request;
  std::string reply;
  std::size_t replied = 0;
};

bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

// Serves the peers of one listening socket on the listener's thread, none waiting for another.
class PeerServer {
 public:
  PeerServer(int socket, std::shared_ptr<Outbox> outbox) : socket_(socket), outbox_(std::move(outbox)) {}

  void Run() {
    for (;;) {
      win32_standin::MessageLimits limits = win32_impl::CurrentMessageLimits();
      std::vector<pollfd> fds = Watched(limits);
      if (poll(fds.data(), fds.size(), MillisecondsToNextDeadline()) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[0].revents != 0 && !TakeReplies(limits)) {
        FinishReplies();
        return;
      }
      auto peer = peers_.begin();
      for (std::size_t i = 2; i < fds.size(); ++i, ++peer) Serve(*peer, fds[i].revents, limits);
      DropFinishedAndLate();
      if (fds[1].revents != 0) AcceptPeers(limits);
    }
  }

 private:
  std::vector<pollfd> Watched(const win32_standin::MessageLimits& limits) const {
    bool room = peers_.size() < limits.maxPeers || std::any_of(peers_.begin(), peers_.end(), [](const Peer& peer) {
                  return peer.stage == Peer::Stage::kRequest;
                });
    std::vector<pollfd> fds{{outbox_->wakeFd(), POLLIN, 0}, {socket_, static_cast<short>(room ? POLLIN : 0), 0}};
    for (const Peer& peer : peers_) {
      short events = peer.stage == Peer::Stage::kRequest ? POLLIN : peer.stage == Peer::Stage::kReply ? POLLOUT : 0;
      fds.push_back({peer.fd.get(), events, 0});  // a hang-up shows whatever the events
    }
    return fds;
  }

  int MillisecondsToNextDeadline() const {
    auto next = Clock::time_point::max();
    for (const Peer& peer : peers_) {
      if (peer.stage != Peer::Stage::kHandling) next = std::min(next, peer.deadline);
    }
    if (next == Clock::time_point::max()) return -1;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
  }

  bool TakeReplies(const win32_standin::MessageLimits& limits) {
    std::vector<std::pair<std::uint64_t, std::string>> replies;
    bool running = outbox_->Take(replies);
    for (auto& reply : replies) {
      const std::uint64_t id = reply.first;  // a lambda may not capture a structured binding in C++17
      auto peer = std::find_if(peers_.begin(), peers_.end(), [id](const Peer& p) { return p.id == id; });
      if (peer != peers_.end() && peer->stage == Peer::Stage::kHandling) {
        StartReply(*peer, std::move(reply.second), limits);
      }
    }
    return running;
  }

  // Once stopped: the replies in hand still go out, each within its time; the peers whose
  // requests are unread or unanswered are dropped.
  void FinishReplies() {
    peers_.remove_if([](const Peer& peer) { return !peer.fd || peer.stage != Peer::Stage::kReply; });
    while (!peers_.empty()) {
      std::vector<pollfd> fds;
      for (const Peer& peer : peers_) fds.push_back({peer.fd.get(), POLLOUT, 0});
      if (poll(fds.data(), fds.size(), MillisecondsToNextDeadline()) < 0 && errno != EINTR) return;
      auto peer = peers_.begin();
      for (const pollfd& watched : fds) {
        if (watched.revents != 0) WriteReply(*peer);
        ++peer;
      }
      DropFinishedAndLate();
    }
  }

  void AcceptPeers(const win32_standin::MessageLimits& limits) {
    for (;;) {
      if (peers_.size() >= limits.maxPeers && !MakeRoom()) return;
      UniqueFd fd(accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
      if (!fd) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      if (!SameUser(fd.get())) continue;
      Peer& peer = peers_.emplace_back();
      peer.fd = std::move(fd);
      peer.id = nextId_++;
      peer.deadline = Clock::now() + limits.requestTimeout;
      // A sender writes its request right after connecting: taken now, it is past being dropped
      // to make room.
      ReadRequest(peer, limits);
    }
  }

  // Drops a peer that is gone, else the one that has waited longest for its request; false when
  // every peer has handed over its request.
  bool MakeRoom() {
    auto chosen = peers_.end();
    for (auto peer = peers_.begin(); peer != peers_.end(); ++peer) {
      if (!peer->fd) {
        chosen = peer;
        break;
      }
      if (peer->stage == Peer::Stage::kRequest && (chosen == peers_.end() || peer->deadline < chosen->deadline)) {
        chosen = peer;
      }
    }
    if (chosen == peers_.end()) return false;
    peers_.erase(chosen);
    return true;
  }

  // The memory unfinished requests take, room grown for what is to come included.
  std::size_t BufferedRequestBytes() const {
    std::size_t bytes = 0;
    for (const Peer& peer : peers_) bytes += peer.request.body().capacity();
    return bytes;
  }

  void Serve(Peer& peer, short events, const win32_standin::MessageLimits& limits) {
    if (events == 0 || !peer.fd) return;
    switch (peer.stage) {
      case Peer::Stage::kRequest:
        ReadRequest(peer, limits);
        return;
      case Peer::Stage::kHandling:
        peer.fd.reset();  // the sender hung up: it gave up waiting
        return;
      case Peer::Stage::kReply:
        WriteReply(peer);
        return;
    }
  }

  void ReadRequest(Peer& peer, const win32_standin::MessageLimits& limits) {
    char buffer[65536];
    while (peer.request.Wanted() > 0) {
      ssize_t got = recv(peer.fd.get(), buffer, std::min(sizeof buffer, peer.request.Wanted()), 0);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno == EAGAIN) return;
      bool fits = got > 0 && BufferedRequestBytes() + static_cast<std::size_t>(got) <= limits.maxBufferedBytes;
      if (!fits || !peer.request.Add(buffer, static_cast<std::size_t>(got))) {
        peer.fd.reset();
        return;
      }
    }
    WireRequest request;
    if (!DecodeRequest(peer.request.body(), request)) {
      peer.fd.reset();
      return;
    }
    peer.request = FrameCollector();
    peer.stage = Peer::Stage::kHandling;
    std::shared_ptr<Outbox> outbox = outbox_;
    std::uint64_t id = peer.id;
    AcceptFromOtherProcess(std::move(request),
                           [outbox, id](const WireReply& reply) { outbox->Put(id, Frame(EncodeReply(reply))); });
  }

  void StartReply(Peer& peer, std::string frame, const win32_standin::MessageLimits& limits) {
    peer.stage = Peer::Stage::kReply;
    peer.reply = std::move(frame);
    peer.deadline = Clock::now() + limits.sendTimeout;
  }

  void WriteReply(Peer& peer) {
    while (peer.replied < peer.reply.size()) {
      ssize_t sent = send(peer.fd.get(), peer.reply.data() + peer.replied, peer.reply.size() - peer.replied,
                          MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent < 0 && errno == EINTR) continue;
      if (sent < 0 && errno == EAGAIN) return;
      if (sent <= 0) break;
      peer.replied += static_cast<std::size_t>(sent);
    }
    peer.fd.reset();  // done, or the sender went away
  }

  void DropFinishedAndLate() {
    Clock::time_point now = Clock::now();
    peers_.remove_if(
        [&](const Peer& peer) { return !peer.fd || (peer.stage != Peer::Stage::kHandling && peer.deadline <= now); });
  }

  const int socket_;
  const std::shared_ptr<Outbox> outbox_;
  std::list<Peer> peers_;
  std::uint64_t nextId_ = 1;
};

struct Listener {
  std::mutex lock;
  std::string folder;
  std::string path;
  UniqueFd socket;
  std::shared_ptr<Outbox> outbox;
  std::thread thread;
  std::set<std::string> folders;  // every session this process has had windows in
  bool exitHookInstalled = false;
};

Listener& TheListener() {
  static Listener* listener = new Listener;  // used by the exit hook after static destruction began
  return *listener;
}

void StopLocked(Listener& listener) {
  if (!listener.socket) return;
  listener.outbox->Stop();
  listener.thread.join();
  listener.outbox.reset();
  listener.socket.reset();
  unlink(listener.path.c_str());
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

UniqueFd MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return UniqueFd();
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd) return fd;
  unlink(path.c_str());  // left by an earlier listener of this very process
  if (bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      chmod(path.c_str(), 0600) != 0 || listen(fd.get(), 64) != 0) {
    unlink(path.c_str());
    return UniqueFd();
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
  if (listener.socket && listener.folder == folder) return true;
  StopLocked(listener);
  std::string path = ListenerPath(folder, CurrentProcessIdentity());
  UniqueFd socket = MakeSocket(path);
  if (!socket) return false;
  auto outbox = std::make_shared<Outbox>();
  if (!outbox->valid()) {
    unlink(path.c_str());
    return false;
  }
  listener.folder = folder;
  listener.path = path;
  listener.outbox = outbox;
  listener.thread = std::thread([fd = socket.get(), outbox] { PeerServer(fd, outbox).Run(); });
  listener.socket = std::move(socket);
  return true;
}

}  // namespace win32_impl
