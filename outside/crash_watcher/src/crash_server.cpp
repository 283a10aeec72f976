/*
 * Serves crash clients over a listening socket, using a poll loop on one thread. Run watches the
 * wake eventfd, the listener and every client, and hands each readable client to Serve. Serve
 * either stores a registration's entries and answers Registered, or, on a crash message, reads the
 * process, writes a dump through EncodeDump and WriteDumpFile, and answers with the dump id. A
 * client for which Serve returns false is dropped. clients_ is used only on the service thread.
 * Stop writes the eventfd so the loop returns before the thread is joined.
 */
#include "crash_server.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <utility>

#include "dump_file.h"
#include "dump_id.h"
#include "process_reader.h"

namespace crash_watcher {
namespace {

namespace wire = GAMELAUNCHER::crash_wire;

// Room for the largest message, and one byte more to tell a longer one.
constexpr std::size_t kReceiveSize = std::max(sizeof(wire::RegisterMessage), sizeof(wire::CrashMessage)) + 1;

// Sends one whole message without blocking and without raising SIGPIPE. The result is true only
// when every byte went out, so a partial or refused send counts as a failure.
template <typename Message>
bool SendMessage(int socket, const Message& message) {
  // A client that does not read its answer is not waited for.
  return send(socket, &message, sizeof message, MSG_NOSIGNAL | MSG_DONTWAIT) == static_cast<ssize_t>(sizeof message);
}

// Gets the peer's credentials from the kernel and rejects a peer whose user id differs from this
// process's effective one. It returns the peer's pid, which later names the process to read on a
// crash.
bool OfOurUser(int socket, pid_t& processId) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid()) return false;
  processId = peer.pid;
  return true;
}

}  // namespace

// If eventfd fails, wake_ is left without a valid descriptor, and Start then refuses to run.
CrashServer::CrashServer(posix::UniqueFd listener, std::string dumpFolder)
    : listener_(std::move(listener)), wake_(eventfd(0, EFD_CLOEXEC)), dumpFolder_(std::move(dumpFolder)) {}

CrashServer::~CrashServer() { Stop(); }

bool CrashServer::Start() {
  // Refuses to start a second thread, and refuses a server that lacks a listener or a wake
  // descriptor.
  if (!listener_ || !wake_ || thread_.joinable()) return false;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void CrashServer::Stop() {
  if (!thread_.joinable()) return;
  std::uint64_t one = 1;
  // Adding 1 to the eventfd counter makes it readable, which ends Run's poll.
  [[maybe_unused]] ssize_t ignored = write(wake_.get(), &one, sizeof one);
  thread_.join();
}

void CrashServer::Run() {
  std::vector<pollfd> watched;
  while (true) {
    // The poll set is rebuilt every round because clients come and go. Index 0 is the wake fd,
    // index 1 the listener, and indexes 2 onward follow clients_ in order; with three clients,
    // watched holds five entries.
    watched.assign({{wake_.get(), POLLIN, 0}, {listener_.get(), POLLIN, 0}});
    for (const Client& client : clients_) watched.push_back({client.socket.get(), POLLIN, 0});
    if (poll(watched.data(), watched.size(), -1) < 0) {
      // A signal that interrupts poll just restarts it; any other poll failure ends the service
      // thread.
      if (errno == EINTR) continue;
      return;
    }
    // Stop comes first: as soon as the wake fd has any event, the loop returns without serving
    // pending clients.
    if (watched[0].revents) return;
    std::vector<Client> kept;
    for (std::size_t i = 0; i < clients_.size(); ++i) {
      // A client with no event is kept untouched. A client with any event, hang-up and error
      // included, is kept only if Serve returns true. The others are released when kept replaces
      // clients_.
      if (!watched[i + 2].revents || Serve(clients_[i])) kept.push_back(std::move(clients_[i]));
    }
    clients_ = std::move(kept);
    // Accepting only after the client pass keeps indexes 2 onward matched to clients_ during that
    // pass.
    if (watched[1].revents) Accept();
  }
}

void CrashServer::Accept() {
  posix::UniqueFd socket(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
  Client client;
  // On a rejected connection the socket is still owned here, so it closes on return. This covers a
  // table already holding kMaxClients and a peer of another user.
  if (!socket || clients_.size() >= kMaxClients || !OfOurUser(socket.get(), client.processId)) return;
  client.socket = std::move(socket);
  clients_.push_back(std::move(client));
}

bool CrashServer::Serve(Client& client) {
  auto buffer = std::make_unique<char[]>(kReceiveSize);
  ssize_t size = recv(client.socket.get(), buffer.get(), kReceiveSize, MSG_DONTWAIT);
  // No data yet, or an interrupted call, keeps the client. A return of 0 (peer closed) or any
  // other error fails the size check below and drops the client.
  if (size < 0 && (errno == EAGAIN || errno == EINTR)) return true;
  if (size < static_cast<ssize_t>(sizeof(wire::Header))) return false;  // gone, or nonsense
  wire::Header header{};
  std::memcpy(&header, buffer.get(), sizeof header);
  // A message counts only at its exact size, so a packet one byte longer than RegisterMessage is
  // rejected.
  if (wire::IsMessage(header, wire::MessageType::Register) && size == sizeof(wire::RegisterMessage)) {
    auto message = std::make_unique<wire::RegisterMessage>();
    std::memcpy(message.get(), buffer.get(), sizeof *message);
    // Registering again replaces the earlier entries.
    if (message->entryCount != GAMELAUNCHER::kCustomInfoCount) return false;
    client.entries = std::make_unique<GAMELAUNCHER::CustomInfoEntries>();
    std::copy(std::begin(message->entries), std::end(message->entries), client.entries->begin());
    wire::RegisteredMessage answer{wire::MakeHeader(wire::MessageType::Registered),
                                   static_cast<std::uint32_t>(getpid()), 0};
    return SendMessage(client.socket.get(), answer);
  }
  if (wire::IsMessage(header, wire::MessageType::Crash) && size == sizeof(wire::CrashMessage)) {
    wire::CrashMessage crash{};
    std::memcpy(&crash, buffer.get(), sizeof crash);
    return ServeCrash(client, crash);
  }
  return false;
}

bool CrashServer::ServeCrash(Client& client, const wire::CrashMessage& crash) {
  const std::string id = NewDumpId();
  // content holds pointers to the locals crash and image, so it is valid only within this call.
  const ProcessImage image = ReadProcessImage(client.processId, crash);
  DumpContent content;
  content.processId = client.processId;
  content.time = std::time(nullptr);
  content.crash = &crash;
  content.image = &image;
  content.entries = client.entries.get();
  bool written = WriteDumpFile(dumpFolder_, id, EncodeDump(content));
  // status is 1 when the dump was written and 0 otherwise. On success the id is copied with its
  // terminating NUL, cut to the size of dumpId.
  wire::DumpDoneMessage answer{wire::MakeHeader(wire::MessageType::DumpDone), written ? 1u : 0u, 0, {}};
  if (written) std::memcpy(answer.dumpId, id.c_str(), std::min(id.size() + 1, sizeof answer.dumpId));
  SendMessage(client.socket.get(), answer);
  return false;  // the client ends now
}

}  // namespace crash_watcher
