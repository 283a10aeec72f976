/*
 * A single-link scripted TCP server on loopback. RunTcpHall parses options, loads the script,
 * installs stop handlers, listens and optionally publishes the port, then runs the loop. Each pass
 * of the loop re-checks the script and then polls either the listener or the one open link.
 * Accepting runs the "connect" rule, each record that the codec decodes runs a "message" rule, and
 * a script change on an open link runs "load". Every event is appended as one JSON line to the log
 * with a running sequence number and link count.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "hall_script.h"
#include "posix/unique_fd.h"
#include "tcp_hall/hall_codec.h"

namespace tcp_hall {
namespace {

using Json = nlohmann::json;

// The poll timeout also sets how soon a script edit or a stop is noticed.
constexpr int kPollMs = 50;
// Set only by the signal handler. The loop, the step runner and Wait poll it.
volatile std::sig_atomic_t stopAsked = 0;

void AskStop(int) { stopAsked = 1; }

struct Options {
  std::string script;
  std::string log;
  std::string ready;
  int port = 0;
};

// Options come in name-value pairs. An unknown name fails the whole parse.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--script") {
      options.script = value;
    } else if (name == "--log") {
      options.log = value;
    } else if (name == "--ready") {
      options.ready = value;
    } else if (name == "--port") {
      // A non-number gives 0, which lets the kernel choose a port.
      options.port = std::atoi(value.c_str());
    } else {
      return false;
    }
  }
  // An odd argc means no option is left without its value. A script path is required.
  return argc % 2 == 1 && !options.script.empty();
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a closed peer end the write with an error instead of a SIGPIPE.
    const ssize_t written = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Written beside the file and renamed over it, so a reader never sees half a port. The temporary
// file is made new (a leftover one removed first) and never opened through a link.
bool WritePortFile(const std::string& path, int port) {
  const std::string temporary = path + ".tmp";
  const std::string text = std::to_string(port) + "\n";
  // A leftover temporary file is removed so that O_EXCL can create a new one.
  unlink(temporary.c_str());
  posix::UniqueFd file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!file || write(file.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
  file.reset();
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// Sleeps in slices so that a stop cuts the wait short.
void Wait(int milliseconds) {
  // Sleeps in 10 ms slices, so a stop ends the wait within about one slice.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!stopAsked && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

class Server {
 public:
  // If the log cannot be opened, log_ stays empty and Log drops every record.
  Server(HallCodec& codec, HallScript& script, const std::string& logPath) : codec_(codec), script_(script) {
    if (!logPath.empty()) log_.reset(open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644));
  }

  bool Listen(int port) {
    listener_.reset(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int yes = 1;
    // SO_REUSEADDR lets a restart bind again to a port that was just used.
    setsockopt(listener_.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
    if (listen(listener_.get(), 4) != 0) return false;
    socklen_t length = sizeof address;
    // Reads back the port the kernel chose when port was 0.
    getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    return true;
  }
  int port() const { return port_; }

  void Run() {
    while (!stopAsked) {
      bool changed = false;
      // Reload errors are ignored here, so a broken edit leaves the running rules in place.
      script_.Reload(&changed);
      if (changed && link_) RunSteps(script_.StepsFor("load"));
      // While a link is open only that link is polled. A second client waits in the backlog until
      // the first link ends.
      pollfd wanted{link_ ? link_.get() : listener_.get(), POLLIN, 0};
      // A timeout or an error, such as EINTR from a stop signal, returns to the top so that
      // stopAsked and the script are checked again.
      if (poll(&wanted, 1, kPollMs) <= 0) continue;
      if (!link_) {
        Accept();
      } else {
        Read();
      }
    }
  }

 private:
  void Accept() {
    link_.reset(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!link_) return;
    const int yes = 1;
    // TCP_NODELAY stops small writes, such as the halves of a split, from being held back and
    // merged by the stack.
    setsockopt(link_.get(), IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    ++linkCount_;
    // The codec is reset before the connect steps run, so no state from an earlier link leaks into
    // this one.
    codec_.Reset();
    Log({{"event", "open"}});
    RunSteps(script_.StepsFor("connect"));
  }

  void Read() {
    char buffer[65536];
    const ssize_t got = recv(link_.get(), buffer, sizeof buffer, 0);
    // An interrupted recv keeps the link. End of stream or any other error closes it.
    if (got < 0 && errno == EINTR) return;
    if (got <= 0) {
      Log({{"event", "end"}});
      link_.reset();
      return;
    }
    for (Json record : codec_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)))) {
      record["event"] = "message";
      Log(record);
      RunSteps(script_.StepsFor("message", record));
      // A step that closed the link drops the remaining records decoded from this read.
      if (!link_) return;
    }
  }

  // The bytes of an item of a send: a message, or "probe".
  std::string ItemBytes(const Json& item, bool plain, Json& logged) {
    // The string "probe" stands for the codec's probe and is never encoded as a message.
    if (item == "probe") {
      logged = {{"event", "sent"}, {"probe", true}};
      return codec_.Probe();
    }
    logged = {{"event", "sent"}, {"text", item.dump()}};
    return codec_.Encode(item, plain);
  }

  void RunSteps(const std::optional<Json>& steps) {
    if (!steps) return;
    for (const Json& step : *steps) {
      if (!link_ || stopAsked) return;
      const bool plain = step.value("plain", false);
      Json logged;
      if (step.contains("send") || step.contains("probe")) {
        const std::string bytes = ItemBytes(step.contains("send") ? step["send"] : Json("probe"), plain, logged);
        // One write is logged before it is sent. A flood is logged after it ends, with the count
        // that actually went out.
        const int times = step.value("times", 1);
        if (times == 1) {
          Log(logged);
          WriteAll(link_.get(), bytes);
        } else {
          // A flood: logged once, when its last write is out.
          int written = 0;
          while (written < times && !stopAsked && WriteAll(link_.get(), bytes)) ++written;
          logged["times"] = written;
          Log(logged);
        }
      } else if (step.contains("split")) {
        const std::string bytes = ItemBytes(step["split"], plain, logged);
        // The cut defaults to the middle and is clamped to the length. For 10 bytes with no "at",
        // 5 go out, then after 200 ms the other 5.
        const std::size_t at = std::min<std::size_t>(step.value("at", bytes.size() / 2), bytes.size());
        logged["split"] = at;
        Log(logged);
        WriteAll(link_.get(), std::string_view(bytes).substr(0, at));
        Wait(step.value("pauseMs", 200));
        WriteAll(link_.get(), std::string_view(bytes).substr(at));
      } else if (step.contains("merge")) {
        std::string bytes;
        for (const Json& item : step["merge"]) {
          // The items are logged one by one with "merged" and then sent as a single write.
          bytes += ItemBytes(item, plain, logged);
          logged["merged"] = true;
          Log(logged);
        }
        WriteAll(link_.get(), bytes);
      } else if (step.contains("close")) {
        Log({{"event", "close"}});
        // A scripted close logs "end" itself, because Read will no longer see the link.
        Log({{"event", "end"}});
        link_.reset();
      } else if (step.contains("waitMs")) {
        Wait(step["waitMs"].get<int>());
      }
    }
  }

  void Log(Json record) {
    if (!log_) return;
    // seq runs across all links. link is the number of links accepted so far.
    record["seq"] = ++seq_;
    record["link"] = linkCount_;
    // Bytes that are not UTF-8 are replaced instead of making dump throw.
    const std::string line = record.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    if (write(log_.get(), line.data(), line.size()) < 0) std::perror("log");
  }

  HallCodec& codec_;
  HallScript& script_;
  posix::UniqueFd log_;
  posix::UniqueFd listener_;
  posix::UniqueFd link_;
  int port_ = 0;
  int linkCount_ = 0;
  int seq_ = 0;
};

}  // namespace

int RunTcpHall(int argc, char** argv, const char* name, HallCodec& codec) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << name << ": usage: " << name << " --script FILE [--port N] [--log FILE] [--ready FILE]\n";
    return 2;
  }
  HallScript script(options.script);
  bool changed = false;
  // Unlike in the loop, a first script that cannot be used is fatal.
  if (std::string error = script.Reload(&changed); !error.empty()) {
    std::cerr << name << ": " << error << "\n";
    return 1;
  }
  struct sigaction stop {};
  // sa_flags stays 0, so without SA_RESTART a stop signal interrupts the blocking calls.
  stop.sa_handler = AskStop;
  sigaction(SIGTERM, &stop, nullptr);
  sigaction(SIGINT, &stop, nullptr);
  Server server(codec, script, options.log);
  if (!server.Listen(options.port)) {
    std::cerr << name << ": cannot listen: " << std::strerror(errno) << "\n";
    return 1;
  }
  // std::endl flushes, so a watcher of stdout sees the port at once.
  std::cout << name << ": listening on 127.0.0.1:" << server.port() << std::endl;
  // The ready file is written only after listen succeeded, so its port already accepts
  // connections.
  if (!options.ready.empty() && !WritePortFile(options.ready, server.port())) {
    std::cerr << name << ": cannot write " << options.ready << "\n";
    return 1;
  }
  server.Run();
  return 0;
}

}  // namespace tcp_hall
