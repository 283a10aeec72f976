// Messages between processes: each request goes over its own connection to the listener of the
// process that owns the target window or thread, and gets one reply.
#pragma once

#include <cstdint>
#include <string>

#include "win32/types.h"

namespace win32_impl {

enum class RequestKind : std::uint8_t {
  kPost = 1,        // post to a window
  kPostThread = 2,  // post to a thread
  kNotify = 3,      // send to a window without waiting for the result
  kSend = 4,        // send to a window; the reply comes once the window's thread has handled it
};

struct WireRequest {
  RequestKind kind = RequestKind::kPost;
  std::uint32_t target = 0;  // window handle or thread id
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool hasCopyData = false;  // WM_COPYDATA: the payload travels instead of lParam
  ULONG_PTR copyDataTag = 0;
  std::string copyData;
};

struct WireReply {
  DWORD error = 0;  // a Windows error, 0 when the message was delivered
  LRESULT result = 0;
};

// The largest WM_COPYDATA payload that crosses processes.
constexpr std::size_t kMaxCopyData = 64u << 20;

std::string EncodeRequest(const WireRequest& request);
bool DecodeRequest(const std::string& bytes, WireRequest& request);
std::string EncodeReply(const WireReply& reply);
bool DecodeReply(const std::string& bytes, WireReply& reply);

// Frames are a 32-bit length and the bytes. Both fail on a broken or timed-out connection.
bool WriteFrame(int fd, const std::string& bytes);
bool ReadFrame(int fd, std::string& bytes);

// A connection to a listener, -1 when nobody listens there. Reads give up after timeoutMs.
int ConnectToListener(const std::string& path, int timeoutMs);
// Sets how long reads of a connection may wait.
void SetReadTimeout(int fd, int timeoutMs);

}  // namespace win32_impl
