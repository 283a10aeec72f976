/*
 * Runs every connection from one map guarded by a single mutex. Any thread may open links, queue
 * bytes or ask for a close, and each such call signals the wake pipe so a waiting poll() returns.
 * Only one thread at a time runs poll. It builds the poll list from each link's interest, waits
 * with the lock released, then services each link in turn: connect completion, reading, flushing,
 * then deadlines. It removes the links that have ended and delivers the gathered events only after
 * unlocking. Links leave the map only inside poll, so anything that outlives the lock refers to
 * links that are still alive.
 */
#include "hallnet/manager.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>
#include <mutex>
#include <vector>

#include "address.h"
#include "endpoint.h"
#include "frame_writer.h"
#include "handshake.h"
#include "link.h"
#include "pending_events.h"
#include "wake_pipe.h"
#include "websocket_session.h"

namespace hallnet {
namespace {

// The fixed read size for WebSocket links. Their bytes are taken apart into frames in the same
// pass, so receiveCapacity does not limit them.
constexpr std::size_t kWebSocketReadChunk = 16384;

// Only the connect, the upgrade and a close are timed. An open link that is not closing has no
// deadline at all.
bool HasDeadline(const Link& link) {
  return link.state == LinkState::Connecting || link.state == LinkState::Upgrading || link.Closing();
}

// While connecting, only writability is asked for, because that is how a nonblocking connect
// reports that it is done.
short Interest(const Link& link) {
  if (link.state == LinkState::Connecting) return POLLOUT;
  short events = 0;
  // A full TCP receive buffer pauses reading until the handler takes bytes out.
  if (!link.readPaused && (link.webSocket || link.in.size() < link.receiveCapacity)) events |= POLLIN;
  if (!link.out.empty()) events |= POLLOUT;
  return events;
}

// Rounds up, so a wait never ends just short of the deadline; 0.2 ms left gives 1, not 0. The
// result is clamped because poll takes an int.
int MillisecondsUntil(Clock::time_point deadline, Clock::time_point now) {
  if (deadline <= now) return 0;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
  return static_cast<int>(std::min<decltype(left)>(left, INT_MAX));
}

// Errors after which the same call may simply be tried again on a later pass.
bool TransientError(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

// An open WebSocket connection that takes frames.
bool OpenWebSocket(const Link* link) {
  return link && link->webSocket && link->state == LinkState::Open && !link->ending && !link->closeRequested;
}

}  // namespace

struct Manager::Impl {
  explicit Impl(const Limits& managerLimits) : limits(managerLimits) {}

  // Null for an id that was never given out or whose link is already finished.
  Link* Find(ConnectionId id) const {
    auto it = links.find(id);
    return it == links.end() ? nullptr : it->second.get();
  }

  ConnectionId Open(const std::string& url, Scheme scheme, EventHandler handler, void* userData);
  void ConnectNextEndpoint(Link& link, int lastError);
  int Timeout(int milliseconds, Clock::time_point now) const;
  void Service(PendingEvents& events, Link& link, short revents, Clock::time_point now);
  void CompleteConnect(PendingEvents& events, Link& link);
  void Read(PendingEvents& events, Link& link, Clock::time_point now);
  void Flush(Link& link);
  void CheckProgress(Link& link, Clock::time_point now);
  // Takes an ended link out of the manager: its socket closes and its last events are queued.
  // The link itself goes to finished, to outlive the delivery of those events.
  void Finish(PendingEvents& events, ConnectionId id, std::vector<std::unique_ptr<Link>>& finished);

  Limits limits;
  // Guards everything here but a link's receive buffer, which only the polling thread touches.
  // Never held while a handler runs.
  mutable std::mutex mutex;
  WakePipe wake;
  // Ids count up from 1, which leaves 0 free to mean that Open failed.
  ConnectionId lastId = 0;
  std::map<ConnectionId, std::unique_ptr<Link>> links;
  // True while a thread is inside poll, including while it delivers events. A concurrent or nested
  // poll therefore returns at once.
  bool polling = false;
};

// Resolution and key generation run before the lock is taken. A link whose resolve or key fails is
// still registered, already ended, so the caller gets its Connect and Close events from the next
// poll. Only an address that does not parse returns 0.
ConnectionId Manager::Impl::Open(const std::string& url, Scheme scheme, EventHandler handler, void* userData) {
  auto address = ParseAddress(url, scheme);
  if (!address) return 0;
  bool webSocket = scheme == Scheme::WebSocket;
  // Resolving may take a while; the poller keeps running meanwhile.
  std::vector<Endpoint> endpoints;
  bool resolved = Resolve(address->host, address->port, endpoints);
  // Plain TCP gets an empty but present key, so only a WebSocket link can fail here.
  std::optional<std::string> key = webSocket ? NewHandshakeKey() : std::string();

  std::lock_guard<std::mutex> lock(mutex);
  auto link = std::make_unique<Link>(++lastId, handler, userData, webSocket, limits.maxMessageSize);
  link->address = *address;
  link->endpoints = std::move(endpoints);
  link->receiveCapacity = limits.receiveCapacity;
  link->sendQueueCapacity = limits.sendQueueCapacity;
  // This one deadline covers both the TCP connect and the upgrade answer, since CompleteConnect
  // does not renew it.
  link->deadline = Clock::now() + limits.connectTimeout;
  if (!resolved) {
    link->End(Status::ResolveFailed);
  } else if (!key) {
    link->End(Status::HandshakeFailed);
  } else {
    link->key = *key;
    // With no endpoints at all, this ends the link at once with ConnectFailed and system error 0.
    ConnectNextEndpoint(*link, 0);
  }
  ConnectionId id = link->id;
  links.emplace(id, std::move(link));
  // Wakes a poll that is already waiting, so the new socket gets polled.
  wake.Signal();
  return id;
}

// Tries the endpoints in order from nextEndpoint and stops at the first whose connect starts. The
// rest stay for CompleteConnect, should this one fail. When all are used up, the link ends with
// the error of the last attempt that failed.
void Manager::Impl::ConnectNextEndpoint(Link& link, int lastError) {
  while (link.nextEndpoint < link.endpoints.size()) {
    int error = 0;
    link.fd = StartConnect(link.endpoints[link.nextEndpoint++], error);
    if (link.fd) return;
    lastError = error;
  }
  link.End(Status::ConnectFailed, lastError);
}

// Shortens the caller's wait to the nearest deadline. A negative request becomes 0, so this never
// returns a blocking wait. For example, a 1000 ms request with a deadline 250.3 ms away gives 251.
int Manager::Impl::Timeout(int milliseconds, Clock::time_point now) const {
  int timeout = std::max(milliseconds, 0);
  for (const auto& entry : links) {
    const Link& link = *entry.second;
    // An ended link has to be finished, which happens after the poll returns, so the wait is
    // skipped.
    if (link.ending) return 0;
    if (HasDeadline(link)) timeout = std::min(timeout, MillisecondsUntil(link.deadline, now));
  }
  return timeout;
}

void Manager::Impl::Service(PendingEvents& events, Link& link, short revents, Clock::time_point now) {
  // POLLNVAL means the descriptor is not open, so the link ends rather than being polled again.
  if (revents & POLLNVAL) return link.End(Status::ConnectionLost, EBADF);
  // Any revents while connecting means the connect has finished, one way or the other.
  if (link.state == LinkState::Connecting && revents != 0) CompleteConnect(events, link);
  // Checked again after CompleteConnect: a link that just moved to Upgrading has its upgrade
  // request flushed in this same pass.
  if (link.state != LinkState::Connecting && !link.ending) {
    // A hang-up is seen once reading resumes, after the bytes before it.
    if (!link.readPaused && (revents & (POLLIN | POLLHUP | POLLERR))) Read(events, link, now);
    if (!link.ending) Flush(link);
  }
  if (!link.ending) CheckProgress(link, now);
}

// On failure the socket is dropped and the next endpoint is tried, so the link stays Connecting
// with a new fd or ends.
void Manager::Impl::CompleteConnect(PendingEvents& events, Link& link) {
  int error = PendingError(link.fd.get());
  if (error != 0) {
    link.fd.reset();
    return ConnectNextEndpoint(link, error);
  }
  if (link.webSocket) {
    // The request goes at the front of the send queue, ahead of any bytes already queued.
    link.out.insert(0, BuildUpgradeRequest(link.address, link.key));
    link.state = LinkState::Upgrading;
  } else {
    link.state = LinkState::Open;
  }
  // Only a success is reported here. A failed connect gets its Connect event, with the status,
  // from Finish.
  events.Add(link, Event::Connect);
}

// One recv per pass. Plain TCP reads only up to receiveCapacity: with a capacity of 4096 and 1000
// bytes held, room is 3096.
void Manager::Impl::Read(PendingEvents& events, Link& link, Clock::time_point now) {
  std::size_t room =
      link.webSocket ? kWebSocketReadChunk : link.receiveCapacity - std::min(link.receiveCapacity, link.in.size());
  // The buffer is full. Interest no longer asks for POLLIN, but a hang-up or error still leads
  // here, and is seen once the handler frees room.
  if (room == 0) return;
  std::size_t held = link.in.size();
  link.in.resize(held + room);
  ssize_t got = recv(link.fd.get(), link.in.data() + held, room, 0);
  // Saved at once, before the resize below, which may overwrite errno.
  int error = errno;
  // Trims the buffer back to what actually arrived; after an error nothing is added.
  link.in.resize(held + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
  if (got < 0) {
    if (!TransientError(error)) link.End(Status::ConnectionLost, error);
    return;
  }
  // Zero bytes means the peer shut down its side in an orderly way.
  if (got == 0) return link.End(link.webSocket ? WebSocketEndOfStream(link) : Status::Closed);
  // WebSocket bytes become frames and WsMessage events now, never Read events.
  if (link.webSocket) return HandleWebSocketInput(events, link, now + limits.closeTimeout);
  EventData data;
  // The handler gets the link's own buffer and may take bytes out of it; whatever it leaves waits
  // for the next Read.
  data.received = &link.in;
  events.Add(link, Event::Read, data);
}

// Sends until the queue is empty or the socket would block. The rest goes out on a later pass,
// once POLLOUT is asked for again.
void Manager::Impl::Flush(Link& link) {
  while (!link.out.empty()) {
    // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE instead of raising SIGPIPE.
    ssize_t sent = ::send(link.fd.get(), link.out.data(), link.out.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      if (!TransientError(errno)) link.End(Status::ConnectionLost, errno);
      return;
    }
    link.out.erase(0, static_cast<std::size_t>(sent));
  }
}

void Manager::Impl::CheckProgress(Link& link, Clock::time_point now) {
  // A plain TCP close waits until everything queued has gone out, then ends well.
  if (!link.webSocket && link.closeRequested && link.out.empty()) return link.End(Status::Closed);
  // A close handshake the server answered ends well even when it never closes its side.
  if (HasDeadline(link) && now >= link.deadline) {
    link.End(link.closeReceived ? Status::Closed : Status::TimedOut);
  }
}

void Manager::Impl::Finish(PendingEvents& events, ConnectionId id, std::vector<std::unique_ptr<Link>>& finished) {
  auto it = links.find(id);
  std::unique_ptr<Link> link = std::move(it->second);
  links.erase(it);
  // Last chance for a queued close frame; whatever does not fit now is dropped.
  if (link->fd && link->state != LinkState::Connecting && !link->out.empty()) {
    [[maybe_unused]] ssize_t sent =
        ::send(link->fd.get(), link->out.data(), link->out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
  link->fd.reset();
  EventData data;
  data.status = link->ending->status;
  data.systemError = link->ending->systemError;
  // A link that never connected gets a Connect event carrying the failure status before its Close.
  if (link->state == LinkState::Connecting) events.Add(*link, Event::Connect, data);
  events.Add(*link, Event::Close, data);
  // A Read event queued earlier in this pass still points at this link's receive buffer, so the
  // link must live until delivery.
  finished.push_back(std::move(link));
}

Manager::Manager(const Limits& limits) : impl_(std::make_unique<Impl>(limits)) {}

Manager::~Manager() = default;

ConnectionId Manager::connect(const std::string& url, EventHandler handler, void* userData) {
  return impl_->Open(url, Scheme::Tcp, handler, userData);
}

ConnectionId Manager::connectWebSocket(const std::string& url, EventHandler handler, void* userData) {
  return impl_->Open(url, Scheme::WebSocket, handler, userData);
}

void Manager::poll(int milliseconds) {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  if (impl_->polling) return;  // another thread polls, or a handler called
  impl_->polling = true;
  // Entry 0 is the wake pipe. polled maps each later pollfd index back to its link id.
  std::vector<pollfd> fds{{impl_->wake.fd(), POLLIN, 0}};
  std::vector<ConnectionId> polled{0};
  for (const auto& [id, link] : impl_->links) {
    // Ended links are left out. They already made Timeout return 0, so they are finished right
    // after the poll.
    short events = link->ending ? 0 : Interest(*link);
    if (events == 0) continue;
    fds.push_back({link->fd.get(), events, 0});
    polled.push_back(id);
  }
  int timeout = impl_->Timeout(milliseconds, Clock::now());

  // Other threads may queue data or close connections meanwhile; only this thread removes them.
  lock.unlock();
  int ready = ::poll(fds.data(), fds.size(), timeout);
  lock.lock();

  impl_->wake.Drain();
  std::map<ConnectionId, short> revents;
  // Links not in the poll list, including ones opened during the wait, get revents 0 from
  // operator[]. Their deadlines are still checked.
  for (std::size_t i = 1; ready > 0 && i < fds.size(); ++i) revents[polled[i]] = fds[i].revents;
  std::vector<ConnectionId> ids;
  // The ids are copied first because Finish erases from the map during the loop below.
  for (const auto& entry : impl_->links) ids.push_back(entry.first);
  auto now = Clock::now();
  PendingEvents events;
  std::vector<std::unique_ptr<Link>> finished;
  for (ConnectionId id : ids) {
    // Never null here, since only this thread removes links.
    Link* link = impl_->Find(id);
    // A link ended by another thread during the wait, such as a close while connecting, is
    // finished in this same pass.
    if (!link->ending) impl_->Service(events, *link, revents[id], now);
    if (link->ending) impl_->Finish(events, id, finished);
  }

  // The links the events point into stay: only this thread removes links, and finished ones go
  // after their events.
  lock.unlock();
  // Handlers run without the lock, so they may call send or close. Calling poll from within a
  // handler returns at once, because polling is still true.
  events.Deliver(*this);
  // Ended links are freed only now, after their events are delivered.
  finished.clear();
  lock.lock();
  impl_->polling = false;
}

void Manager::wakeup() { impl_->wake.Signal(); }

// Plain TCP only. Bytes that do not fit in the send queue end the whole connection with
// SendQueueFull, not just this call.
bool Manager::send(ConnectionId id, std::string_view bytes) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  Link* link = impl_->Find(id);
  if (!link || link->webSocket || link->ending || link->closeRequested) return false;
  bool queued = link->MakeRoom(bytes.size());
  if (queued) link->out.append(bytes);
  // Wakes the poller so it asks for POLLOUT on this link.
  impl_->wake.Signal();
  return queued;
}

// Returns the size of the whole framed message as counted against the send queue, or 0 when
// nothing was queued.
std::size_t Manager::sendWebSocket(ConnectionId id, Opcode opcode, std::string_view payload) {
  // Only data frames may be sent by callers; close and pong frames are written by the manager
  // itself.
  if (opcode != Opcode::Text && opcode != Opcode::Binary) return 0;
  std::lock_guard<std::mutex> lock(impl_->mutex);
  Link* link = impl_->Find(id);
  if (!OpenWebSocket(link)) return 0;
  std::size_t size = ClientFrameSize(payload.size());
  bool queued = link->MakeRoom(size) && AppendClientFrame(link->out, static_cast<std::uint8_t>(opcode), payload);
  impl_->wake.Signal();
  return queued ? size : 0;
}

bool Manager::setReceiveCapacity(ConnectionId id, std::size_t bytes) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  Link* link = impl_->Find(id);
  // WebSocket links read in fixed chunks, so this does not apply to them. Zero is refused because
  // it would stop reading for good.
  if (!link || link->webSocket || bytes == 0) return false;
  // A capacity below what the buffer already holds just pauses reading until the handler takes
  // bytes out, because Read clamps room at zero.
  link->receiveCapacity = bytes;
  impl_->wake.Signal();
  return true;
}

bool Manager::pauseReading(ConnectionId id, bool paused) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  Link* link = impl_->Find(id);
  if (!link) return false;
  link->readPaused = paused;
  impl_->wake.Signal();
  return true;
}

bool Manager::close(ConnectionId id) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  Link* link = impl_->Find(id);
  if (!link || link->ending) return false;
  // A close already under way counts as success; an unknown or ended link does not.
  if (link->Closing()) return true;
  link->closeRequested = true;
  link->deadline = Clock::now() + impl_->limits.closeTimeout;
  // Before the connection can carry data there is nothing to tell the peer, so the link ends at
  // once.
  if (link->state == LinkState::Connecting || link->state == LinkState::Upgrading) {
    link->End(Status::Closed);
  } else if (link->webSocket) {
    // A WebSocket link sends a normal close frame and waits for the server's. A plain TCP link
    // needs nothing more here, since CheckProgress ends it once its queue drains.
    SendClose(*link, ClosePayload(close_code::kNormal), link->deadline);
  }
  impl_->wake.Signal();
  return true;
}

bool Manager::isWebSocketOpen(ConnectionId id) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return OpenWebSocket(impl_->Find(id));
}

}  // namespace hallnet
