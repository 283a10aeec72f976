/*
 * Each accepted client gets a Link that runs on its own thread. Run sets a send timeout, then
 * Converse reads the HTTP head and checks the upgrade. A connect rule runs before the 101 answer,
 * so a script can still refuse. Serve then loops over pushed steps, buffered client frames and
 * fresh bytes until one of them ends the link, and Finish closes the socket. Only stop_ and
 * pushed_ are shared with other threads, under mutex_. Every other member belongs to the link's
 * own thread.
 */
#include "link.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "text_bytes.h"

namespace qqlobby {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kHeadDeadline{10000};
constexpr milliseconds kCloseDeadline{2000};
constexpr milliseconds kLookAgain{50};  // how often a waiting link looks for steps and a stop

// Clamped at zero so that a passed deadline gives poll a timeout of 0, not a negative one (which
// would wait for ever).
milliseconds Left(Clock::time_point until) {
  return std::max(std::chrono::duration_cast<milliseconds>(until - Clock::now()), milliseconds(0));
}

}  // namespace

// The thread starts inside the initializer list, so every member Run touches must be initialized
// before thread_.
Link::Link(std::uint64_t id, posix::UniqueFd socket, const LinkServices& services)
    : id_(id), socket_(std::move(socket)), services_(services), reader_(services.maxMessage), thread_([this] {
        Run();
      }) {}

// stop_ is set under the lock so that Pause's predicate sees it. notify_all cuts a Pause short.
// The other loops see stopping() within 50 ms, and join returns once Finish is done.
Link::~Link() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void Link::Push(const std::vector<Step>& steps) {
  std::lock_guard<std::mutex> lock(mutex_);
  pushed_.push_back(steps);
}

bool Link::stopping() {
  std::lock_guard<std::mutex> lock(mutex_);
  return stop_;
}

std::optional<std::vector<Step>> Link::TakePushed() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (pushed_.empty()) return std::nullopt;
  std::vector<Step> steps = std::move(pushed_.front());
  pushed_.pop_front();
  return steps;
}

bool Link::Pause(milliseconds time) {
  std::unique_lock<std::mutex> lock(mutex_);
  // wait_for returns true when the predicate (stop_) turned true, so a 600000 ms wait interrupted
  // by the destructor returns false at once.
  return !wake_.wait_for(lock, time, [this] { return stop_; });
}

void Link::Run() {
  // A client that stops reading must not hold the link's thread for ever.
  const timeval sendTimeout{5, 0};
  // A send blocked for five seconds then fails, and SendBytes reports the link ended.
  setsockopt(socket_.get(), SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
  Converse();
  Finish();
}

void Link::Converse() {
  const std::optional<UpgradeRequest> request = ReadHead();
  if (!request) return;
  target_ = request->target;
  services_.log.Write(id_, "upgrade", {{"method", request->method}, {"path", target_}, {"headers", request->headers}});
  if (const std::optional<Refusal> refusal = CheckUpgrade(*request)) return Refuse(refusal->status, refusal->reason);
  key_ = request->Header("sec-websocket-key");
  const std::shared_ptr<const Script> script = services_.script();
  // This runs before the upgrade is answered. A Refuse step can still send an HTTP status, while a
  // Send or Close step answers the upgrade through EnsureOpen.
  if (const Rule* rule = script->First(Trigger::Connect); rule && !RunSteps(rule->steps)) return;
  // Reached when there is no connect rule or its steps did not answer, e.g. only waits.
  if (!EnsureOpen()) return;
  Serve();
}

std::optional<UpgradeRequest> Link::ReadHead() {
  const auto until = Clock::now() + kHeadDeadline;
  for (;;) {
    const size_t end = buffer_.find("\r\n\r\n");
    // end + 4 counts the head with its blank line. A terminator found past the limit falls through
    // to the 431 below.
    if (end != std::string::npos && end + 4 <= kMaxRequestHead) {
      // Keeps the last header's CRLF and drops the blank line. The erase leaves any frame bytes
      // sent right after the head in buffer_ for the reader.
      std::optional<UpgradeRequest> request = ParseRequestHead(std::string_view(buffer_).substr(0, end + 2));
      buffer_.erase(0, end + 4);
      if (!request) Refuse(400, "no HTTP request");
      return request;
    }
    if (buffer_.size() >= kMaxRequestHead) {
      Refuse(431, "a request head over " + std::to_string(kMaxRequestHead) + " bytes");
      return std::nullopt;
    }
    // The 10 s deadline covers the whole head, across all receives. A stop here ends the link
    // without any answer.
    if (Left(until).count() == 0 || stopping()) return std::nullopt;
    if (Receive(std::min(kLookAgain, Left(until))) == Receipt::Gone) return std::nullopt;
  }
}

void Link::Serve() {
  for (;;) {
    // Pushed steps go before buffered client frames, and receiving is only tried when neither has
    // anything.
    if (stopping()) return CloseByLobby(1001, "the lobby stops");
    if (std::optional<std::vector<Step>> steps = TakePushed()) {
      if (!RunSteps(*steps)) return;
      continue;
    }
    if (std::optional<ClientItem> item = reader_.Next(buffer_)) {
      if (!Handle(*item)) return;
      continue;
    }
    if (Receive(kLookAgain) == Receipt::Gone) return;
  }
}

bool Link::RunSteps(const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::Kind::Wait:
        if (!Pause(step.wait)) {
          // Without the 101 answer there is no WebSocket to close, so the socket just ends in
          // Finish.
          if (open_) CloseByLobby(1001, "the lobby stops");
          return false;
        }
        break;
      case Step::Kind::Send:
        if (!EnsureOpen()) return false;
        if (!Send(step)) return false;
        break;
      case Step::Kind::Close:
        if (!EnsureOpen()) return false;
        CloseByLobby(step.code, step.text);
        return false;
      case Step::Kind::Refuse:
        // CheckOrder lets Refuse appear only in a connect rule before any send or close, so the
        // upgrade is still unanswered here.
        Refuse(step.code, "script");
        return false;
      case Step::Kind::Drop:
        services_.log.Write(id_, "dropped");
        return false;
    }
  }
  return true;
}

bool Link::Handle(const ClientItem& item) {
  switch (item.kind) {
    case ClientItem::Kind::Message: {
      if (item.opcode == kText) {
        services_.log.Write(id_, "message", {{"text", item.data}});
      } else {
        services_.log.Write(id_, "message", {{"binary", ToBase64(item.data)}});
      }
      const std::shared_ptr<const Script> script = services_.script();
      const Rule* rule = script->First(Trigger::Message, item.data);
      // Binary payloads are matched against rules too, byte for byte.
      return !rule || RunSteps(rule->steps);
    }
    case ClientItem::Kind::Ping:
      return SendFrame(kPong, item.data);
    case ClientItem::Kind::Pong:
      return true;
    case ClientItem::Kind::Close:
      services_.log.Write(id_, "close", {{"by", "client"}, {"code", item.code}, {"reason", item.data}});
      // The client's code is echoed with an empty reason, or an empty close frame when the client
      // gave none. The client has already closed, so there is nothing to wait for.
      SendFrame(kClose, item.code == 0 ? "" : ClosePayload(item.code, ""));
      return false;
    case ClientItem::Kind::Fault:
      services_.log.Write(id_, "fault", {{"code", item.code}, {"reason", item.data}});
      SendFrame(kClose, ClosePayload(item.code, ""));
      AwaitClientClose();
      return false;
  }
  return false;
}

bool Link::EnsureOpen() {
  if (open_) return true;
  services_.log.Write(id_, "open", {{"path", target_}, {"id", LinkId(target_)}});
  // On a failed send open_ stays false and the caller ends the link.
  open_ = SendBytes(AcceptAnswer(key_));
  return open_;
}

bool Link::Send(const Step& step) {
  nlohmann::json members = {{"text", step.text}};
  if (step.times != 1) members["times"] = step.times;
  services_.log.Write(id_, "sent", members);
  // Encoded once: with times up to 10000000, the log carries the count, not the copies.
  const std::string frame = EncodeFrame(kText, step.text);
  for (long i = 0; i < step.times; ++i) {
    if (!SendBytes(frame)) return false;
  }
  return true;
}

bool Link::SendFrame(Opcode opcode, const std::string& payload) { return SendBytes(EncodeFrame(opcode, payload)); }

bool Link::SendBytes(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // Partial sends are resumed from done. MSG_NOSIGNAL turns a vanished peer into an error
    // instead of SIGPIPE.
    const ssize_t count = send(socket_.get(), bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

void Link::Refuse(int status, const std::string& reason) {
  services_.log.Write(id_, "refused", {{"status", status}, {"reason", reason}});
  SendBytes(RefusalAnswer(status));
}

void Link::CloseByLobby(int code, const std::string& reason) {
  services_.log.Write(id_, "close", {{"by", "lobby"}, {"code", code}, {"reason", reason}});
  // 1001 (the lobby stopping) skips the wait, so Stop is not held two seconds per link. No wait
  // follows a failed send either.
  if (SendFrame(kClose, ClosePayload(code, reason)) && code != 1001) AwaitClientClose();
}

void Link::AwaitClientClose() {
  // Nothing more goes out: the client may end its side as soon as it has answered.
  shutdown(socket_.get(), SHUT_WR);
  const auto until = Clock::now() + kCloseDeadline;
  while (Left(until).count() > 0 && !stopping()) {
    // Anything other than the client's close is passed over unanswered, since nothing more goes
    // out.
    while (std::optional<ClientItem> item = reader_.Next(buffer_)) {
      if (item->kind != ClientItem::Kind::Close) continue;
      services_.log.Write(id_, "close", {{"by", "client"}, {"code", item->code}, {"reason", item->data}});
      return;
    }
    // Otherwise the buffer would keep growing while the reader returns nothing.
    if (reader_.ended()) buffer_.clear();  // after a fault the rest is only drained
    if (Receive(std::min(kLookAgain, Left(until))) == Receipt::Gone) return;
  }
}

void Link::Finish() {
  // Bytes left unread would make the close a reset; the client is to see an orderly end.
  char sink[4096];
  // MSG_DONTWAIT takes only bytes already there and stops at end of stream or when none are left.
  while (recv(socket_.get(), sink, sizeof sink, MSG_DONTWAIT) > 0) {
  }
  socket_.reset();
  services_.log.Write(id_, "end");
  // Set last, after the socket is closed and the end logged, so ReapFinished never destroys a link
  // still at work.
  finished_ = true;
}

Link::Receipt Link::Receive(milliseconds time) {
  pollfd ready{socket_.get(), POLLIN, 0};
  const int count = poll(&ready, 1, static_cast<int>(time.count()));
  // An interrupted wait counts as no bytes, and the caller simply looks again.
  if (count < 0 && errno == EINTR) return Receipt::Nothing;
  if (count < 0) return Receipt::Gone;
  if (count == 0) return Receipt::Nothing;
  char bytes[65536];
  const ssize_t got = recv(socket_.get(), bytes, sizeof bytes, 0);
  if (got < 0 && errno == EINTR) return Receipt::Nothing;
  // recv returning 0 means the client closed its side.
  if (got <= 0) return Receipt::Gone;
  buffer_.append(bytes, static_cast<size_t>(got));
  return Receipt::Bytes;
}

}  // namespace qqlobby
