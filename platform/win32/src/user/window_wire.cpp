/*
 * Encodes window requests and replies as byte records and carries them over Unix stream sockets as
 * frames. Each frame is a four-byte length in host byte order followed by the body. Connect, send
 * and receive are all bounded by one Deadline: each wait uses poll, then a non-blocking call
 * follows, and a missed deadline shows up as errno ETIMEDOUT. FrameCollector builds one frame from
 * pieces of any size and rejects announced lengths above kMaxFrame. Decoding accepts only records
 * whose kind and carriage bytes are in range, whose texts are within their limits, and that have
 * no trailing bytes.
 */
#include "internal/user/window_wire.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "internal/text/byte_codec.h"
#include "win32/message.h"

namespace win32_impl {
namespace {

// A request's fixed fields and the longest payload or text, with room to spare.
constexpr std::size_t kMaxFrame = std::max(kMaxCopyData, win32_standin::kMaxCarriedText * 4) + 1024;

int MillisecondsLeft(Deadline deadline) {
  // Rounded up, so a deadline less than a millisecond away still waits one millisecond. The value
  // is clamped to 0..1<<30, so a past deadline polls without waiting and the result fits in an
  // int.
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
}

// Waits until the connection is ready for events; false with errno ETIMEDOUT at the deadline.
bool WaitFor(int fd, short events, Deadline deadline) {
  for (;;) {
    // Re-armed on every pass, so a retry after EINTR waits only for the time left.
    pollfd ready{fd, events, 0};
    int count = poll(&ready, 1, MillisecondsLeft(deadline));
    // A positive count also covers error and hang-up events; the send or recv that follows then
    // reports the error.
    if (count > 0) return true;
    if (count == 0) {
      errno = ETIMEDOUT;
      return false;
    }
    if (errno != EINTR) return false;
  }
}

}  // namespace

// The field order must match DecodeRequest. A payload follows only for the copy-data and text-in
// carriages.
std::string EncodeRequest(const WireRequest& request) {
  ByteWriter out;
  out.U8(static_cast<std::uint8_t>(request.kind));
  out.U32(request.target);
  out.U32(request.message);
  out.U64(request.wParam);
  out.I64(request.lParam);
  out.U8(static_cast<std::uint8_t>(request.carried.carriage));
  if (request.carried.carriage == Carriage::kCopyData) {
    out.U64(request.carried.copyDataTag);
    out.Text(request.carried.copyData);
  } else if (request.carried.carriage == Carriage::kTextIn) {
    out.WideText(request.carried.text);
  }
  return out.bytes();
}

bool DecodeRequest(const std::string& bytes, WireRequest& request) {
  ByteReader in(bytes);
  std::uint8_t kind = 0;
  std::uint64_t wParam = 0;
  std::int64_t lParam = 0;
  std::uint8_t carriage = 0;
  // Kind bytes outside 1 to 5 and carriage bytes above 3 are rejected before any cast to the
  // enums.
  if (!in.U8(kind) || kind < 1 || kind > 5 || !in.U32(request.target) || !in.U32(request.message) || !in.U64(wParam) ||
      !in.I64(lParam) || !in.U8(carriage) || carriage > 3) {
    return false;
  }
  request.kind = static_cast<RequestKind>(kind);
  request.wParam = static_cast<WPARAM>(wParam);
  request.lParam = static_cast<LPARAM>(lParam);
  // Reset so that payload fields from an earlier decode into the same request do not remain.
  request.carried = CarriedParameters{};
  request.carried.carriage = static_cast<Carriage>(carriage);
  if (request.carried.carriage == Carriage::kCopyData) {
    std::uint64_t tag = 0;
    if (!in.U64(tag) || !in.Text(request.carried.copyData, kMaxCopyData)) return false;
    request.carried.copyDataTag = static_cast<ULONG_PTR>(tag);
  } else if (request.carried.carriage == Carriage::kTextIn) {
    if (!in.WideText(request.carried.text, win32_standin::kMaxCarriedText)) return false;
  }
  // Trailing bytes make the request invalid.
  return in.AtEnd();
}

// The field order must match DecodeReply.
std::string EncodeReply(const WireReply& reply) {
  ByteWriter out;
  out.U32(reply.error);
  out.I64(reply.result);
  out.WideText(reply.text);
  return out.bytes();
}

bool DecodeReply(const std::string& bytes, WireReply& reply) {
  ByteReader in(bytes);
  std::int64_t result = 0;
  if (!in.U32(reply.error) || !in.I64(result) || !in.WideText(reply.text, win32_standin::kMaxCarriedText)) {
    return false;
  }
  reply.result = static_cast<LRESULT>(result);
  return in.AtEnd();
}

std::string Frame(const std::string& bytes) {
  // The length is written in native byte order, so both ends must share it.
  std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
  std::string frame(reinterpret_cast<const char*>(&size), sizeof size);
  return frame + bytes;
}

// Returns the header bytes still missing, or else the body bytes still missing. Zero means the
// frame is complete, and length_ is used only once the header is full.
std::size_t FrameCollector::Wanted() const {
  if (headerBytes_ < sizeof header_) return sizeof header_ - headerBytes_;
  return length_ - body_.size();
}

// Returns false only when the announced length exceeds kMaxFrame. Bytes beyond the end of the
// current frame are dropped.
bool FrameCollector::Add(const char* data, std::size_t size) {
  if (headerBytes_ < sizeof header_) {
    std::size_t taken = std::min(size, sizeof header_ - headerBytes_);
    std::memcpy(header_ + headerBytes_, data, taken);
    headerBytes_ += taken;
    data += taken;
    size -= taken;
    // The header is still incomplete, so there is no length yet.
    if (headerBytes_ < sizeof header_) return true;
    std::uint32_t length = 0;
    std::memcpy(&length, header_, sizeof length);
    if (length > kMaxFrame) return false;
    length_ = length;
  }
  // The body grows with what arrives, so a peer announcing a long frame costs nothing until it sends.
  body_.append(data, std::min(size, Wanted()));
  return true;
}

UniqueFd ConnectToListener(const std::string& path, Deadline deadline) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path that does not fit in sun_path together with its terminator yields an empty fd without
  // setting errno.
  if (path.size() >= sizeof address.sun_path) return UniqueFd();
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return fd;
  // A connect waits while the listener's backlog is full; the send time-out bounds that wait.
  int left = std::max(MillisecondsLeft(deadline), 1);
  timeval timeout{left / 1000, (left % 1000) * 1000};
  setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  while (connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno == EINTR) continue;
    // A connect that runs out of time reports EAGAIN or EINPROGRESS; these are mapped to
    // ETIMEDOUT, matching WaitFor.
    if (errno == EAGAIN || errno == EINPROGRESS) errno = ETIMEDOUT;
    fd.reset();
    break;
  }
  return fd;
}

bool WriteFrame(int fd, const std::string& bytes, Deadline deadline) {
  std::string frame = Frame(bytes);
  for (std::size_t done = 0; done < frame.size();) {
    if (!WaitFor(fd, POLLOUT, deadline)) return false;
    // MSG_NOSIGNAL makes a closed peer an error instead of SIGPIPE. MSG_DONTWAIT keeps the call
    // from blocking past the poll.
    ssize_t sent = send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (sent <= 0) {
      if (sent == 0) errno = ECONNRESET;
      return false;
    }
    done += static_cast<std::size_t>(sent);
  }
  return true;
}

bool ReadFrame(int fd, std::string& bytes, Deadline deadline) {
  FrameCollector collector;
  char buffer[65536];
  while (collector.Wanted() > 0) {
    if (!WaitFor(fd, POLLIN, deadline)) return false;
    // At most Wanted() bytes are read, so bytes of a following frame stay in the socket.
    ssize_t got = recv(fd, buffer, std::min(sizeof buffer, collector.Wanted()), MSG_DONTWAIT);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      // Zero bytes means the peer closed the connection, which is reported as ECONNRESET.
      if (got == 0) errno = ECONNRESET;
      return false;
    }
    if (!collector.Add(buffer, static_cast<std::size_t>(got))) {
      errno = EPROTO;
      return false;
    }
  }
  bytes = collector.body();
  return true;
}

}  // namespace win32_impl
