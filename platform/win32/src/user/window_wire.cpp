#include "internal/window_wire.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "internal/byte_codec.h"

namespace win32_impl {
namespace {

constexpr std::size_t kMaxFrame = kMaxCopyData + 1024;

bool ReadAll(int fd, char* data, size_t size) {
  while (size > 0) {
    ssize_t got = read(fd, data, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    data += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

std::string EncodeRequest(const WireRequest& request) {
  ByteWriter out;
  out.U8(static_cast<std::uint8_t>(request.kind));
  out.U32(request.target);
  out.U32(request.message);
  out.U64(request.wParam);
  out.I64(request.lParam);
  out.U8(request.hasCopyData ? 1 : 0);
  if (request.hasCopyData) {
    out.U64(request.copyDataTag);
    out.Text(request.copyData);
  }
  return out.bytes();
}

bool DecodeRequest(const std::string& bytes, WireRequest& request) {
  ByteReader in(bytes);
  std::uint8_t kind = 0;
  std::uint64_t wParam = 0;
  std::int64_t lParam = 0;
  std::uint8_t hasCopyData = 0;
  if (!in.U8(kind) || kind < 1 || kind > 4 || !in.U32(request.target) || !in.U32(request.message) ||
      !in.U64(wParam) || !in.I64(lParam) || !in.U8(hasCopyData)) {
    return false;
  }
  request.kind = static_cast<RequestKind>(kind);
  request.wParam = static_cast<WPARAM>(wParam);
  request.lParam = static_cast<LPARAM>(lParam);
  request.hasCopyData = hasCopyData != 0;
  if (request.hasCopyData) {
    std::uint64_t tag = 0;
    if (!in.U64(tag) || !in.Text(request.copyData, kMaxCopyData)) return false;
    request.copyDataTag = static_cast<ULONG_PTR>(tag);
  }
  return in.AtEnd();
}

std::string EncodeReply(const WireReply& reply) {
  ByteWriter out;
  out.U32(reply.error);
  out.I64(reply.result);
  return out.bytes();
}

bool DecodeReply(const std::string& bytes, WireReply& reply) {
  ByteReader in(bytes);
  std::int64_t result = 0;
  if (!in.U32(reply.error) || !in.I64(result)) return false;
  reply.result = static_cast<LRESULT>(result);
  return in.AtEnd();
}

bool WriteFrame(int fd, const std::string& bytes) {
  std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
  std::string frame(reinterpret_cast<const char*>(&size), sizeof size);
  frame += bytes;
  size_t done = 0;
  while (done < frame.size()) {
    ssize_t sent = send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    done += static_cast<size_t>(sent);
  }
  return true;
}

bool ReadFrame(int fd, std::string& bytes) {
  std::uint32_t size = 0;
  if (!ReadAll(fd, reinterpret_cast<char*>(&size), sizeof size) || size > kMaxFrame) return false;
  bytes.assign(size, '\0');
  return ReadAll(fd, bytes.data(), size);
}

int ConnectToListener(const std::string& path, int timeoutMs) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  SetReadTimeout(fd, timeoutMs);
  return fd;
}

void SetReadTimeout(int fd, int timeoutMs) {
  timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

}  // namespace win32_impl
