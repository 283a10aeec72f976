// Messages between processes: each request goes over its own connection to the listener of the
// process that owns the target window or thread, and gets one reply. Requests and replies are
// frames: a 32-bit length and the record's bytes.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "internal/kernel/posix_io.h"
#include "internal/user/message_carriage.h"
#include "win32/types.h"

namespace win32_impl {

using Deadline = std::chrono::steady_clock::time_point;

enum class RequestKind : std::uint8_t {
  kPost = 1,        // post to a window
  kPostThread = 2,  // post to a thread
  kNotify = 3,      // send to a window without waiting for the result
  kSend = 4,        // send to a window; the reply comes once the window's thread has handled it
  kSendIfResponsive = 5,  // kSend, refused with ERROR_TIMEOUT at once when the window's thread is hung
};

inline bool IsSend(RequestKind kind) { return kind == RequestKind::kSend || kind == RequestKind::kSendIfResponsive; }

struct WireRequest {
  RequestKind kind = RequestKind::kPost;
  std::uint32_t target = 0;  // window handle or thread id
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;  // with carried text: 0 for a null pointer, 1 for any other
  CarriedParameters carried;
};

struct WireReply {
  DWORD error = 0;  // a Windows error, 0 when the message was delivered
  LRESULT result = 0;
  std::wstring text;  // what a kTextOut message's receiver wrote
};

// The largest WM_COPYDATA payload that crosses processes.
constexpr std::size_t kMaxCopyData = 64u << 20;

// Decoding refuses anything malformed, truncated, too long, or a carriage that never travels.
std::string EncodeRequest(const WireRequest& request);
bool DecodeRequest(const std::string& bytes, WireRequest& request);
std::string EncodeReply(const WireReply& reply);
bool DecodeReply(const std::string& bytes, WireReply& reply);

std::string Frame(const std::string& bytes);

// One frame gathered from bytes as they arrive.
class FrameCollector {
 public:
  // How many bytes the frame still needs; 0 once it is complete.
  std::size_t Wanted() const;
  // False when the announced length is past the largest frame.
  bool Add(const char* data, std::size_t size);
  const std::string& body() const { return body_; }

 private:
  char header_[4] = {};
  std::size_t headerBytes_ = 0;
  std::size_t length_ = 0;
  std::string body_;
};

// A connection to a listener, invalid when nobody listens there (errno ETIMEDOUT when its
// backlog stays full until the deadline).
UniqueFd ConnectToListener(const std::string& path, Deadline deadline);
// Whole frames over a blocking connection; false on a broken connection, with errno ETIMEDOUT
// when the deadline passed first.
bool WriteFrame(int fd, const std::string& bytes, Deadline deadline);
bool ReadFrame(int fd, std::string& bytes, Deadline deadline);

}  // namespace win32_impl
