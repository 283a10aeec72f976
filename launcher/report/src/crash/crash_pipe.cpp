#include "report/crash/crash_pipe.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "support/text/text_conversion.h"
#include "win32/standin_root.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kPipePrefix[] = L"\\\\.\\pipe\\";

// Fails when the path and its terminating zero do not fit in sun_path; with Linux's 108-byte
// sun_path, at most 107 characters fit.
bool FillAddress(const std::string& path, sockaddr_un& address) {
  if (path.size() >= sizeof address.sun_path) return false;
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

// The length counts the family field, the path and its trailing zero.
socklen_t AddressLength(const sockaddr_un& address) {
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + std::strlen(address.sun_path) + 1);
}

}  // namespace

std::optional<PipeSocketPath> PipeSocketPathFor(const std::wstring& pipeName) {
  const std::wstring prefix = kPipePrefix;
  if (pipeName.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  std::string folder = win32_standin::StandInRoot() + "/pipes";
  std::string name;
  std::size_t start = prefix.size();
  while (true) {
    std::size_t end = pipeName.find(L'\\', start);
    std::wstring part = pipeName.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    // Each part between backslashes is checked, so a doubled or trailing backslash gives an empty
    // part and no path.
    if (part.empty() || part == L"." || part == L".." || part.find(L'/') != std::wstring::npos) return std::nullopt;
    if (end == std::wstring::npos) {
      name = WideToUtf8(part);
      break;
    }
    folder += "/" + WideToUtf8(part);
    start = end + 1;
  }
  if (name.empty()) return std::nullopt;
  return PipeSocketPath{folder, name};
}

bool WithPipeAddress(const PipeSocketPath& path, const std::function<bool(const sockaddr_un&, socklen_t)>& use) {
  sockaddr_un address{};
  if (FillAddress(path.Socket(), address)) return use(address, AddressLength(address));
  // A path too long for sun_path is reached through /proc/self/fd/<n> of the opened folder
  // instead. The folder descriptor stays open until use has returned.
  posix::UniqueFd folder(open(path.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder || !FillAddress("/proc/self/fd/" + std::to_string(folder.get()) + "/" + path.name, address)) {
    return false;
  }
  return use(address, AddressLength(address));
}

posix::UniqueFd ConnectToPipe(const PipeSocketPath& path) {
  posix::UniqueFd socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
  if (!socket) return {};
  bool connected = WithPipeAddress(path, [&](const sockaddr_un& address, socklen_t length) {
    return connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0;
  });
  ucred peer{};
  socklen_t size = sizeof peer;
  // A failed connect, a failed credential query or a peer with another user id gives an empty
  // descriptor.
  if (!connected || getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid()) {
    return {};
  }
  return socket;
}

}  // namespace GAMELAUNCHER
