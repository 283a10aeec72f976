// One client's link, on a thread of its own: the opening handshake, then the client's frames and
// the script's steps, each event logged before the lobby acts on it. The destructor stops the
// link (a close frame 1001 when it is open) and joins its thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "event_log.h"
#include "frames.h"
#include "posix/unique_fd.h"
#include "script.h"
#include "upgrade.h"

namespace qqlobby {

// What a link uses of the server.
struct LinkServices {
  std::function<std::shared_ptr<const Script>()> script;  // the script in force
  EventLog& log;
  size_t maxMessage;
};

class Link {
 public:
  Link(std::uint64_t id, posix::UniqueFd socket, const LinkServices& services);
  ~Link();
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // The steps run once the link is open, after what it is doing now.
  void Push(const std::vector<Step>& steps);
  bool finished() const { return finished_; }

 private:
  enum class Receipt { Bytes, Nothing, Gone };

  void Run();
  void Converse();
  std::optional<UpgradeRequest> ReadHead();
  void Serve();
  // Each returns false when the link has ended.
  bool RunSteps(const std::vector<Step>& steps);
  bool Handle(const ClientItem& item);
  bool EnsureOpen();
  // The step's text frame, as many times as it says; its log line first.
  bool Send(const Step& step);
  bool SendFrame(Opcode opcode, const std::string& payload);
  bool SendBytes(const std::string& bytes);
  void Refuse(int status, const std::string& reason);
  void CloseByLobby(int code, const std::string& reason);
  // After the lobby's close: reads on until the client's close, its end of the link, or a deadline.
  void AwaitClientClose();
  void Finish();

  // Waits up to the time for bytes from the client and appends them to the buffer.
  Receipt Receive(std::chrono::milliseconds time);
  // Waits the time unless the link is stopped first; false when it was.
  bool Pause(std::chrono::milliseconds time);
  bool stopping();
  std::optional<std::vector<Step>> TakePushed();

  const std::uint64_t id_;
  posix::UniqueFd socket_;
  const LinkServices& services_;
  FrameReader reader_;
  std::string buffer_;  // received bytes not yet taken
  std::string key_;     // the client's Sec-WebSocket-Key
  std::string target_;
  bool open_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::deque<std::vector<Step>> pushed_;
  std::atomic<bool> finished_{false};
  std::thread thread_;  // last: it starts once everything above is ready
};

}  // namespace qqlobby
